#pragma once
#include <string>

namespace kestral::bulletin {

// "1st", "2nd", "23rd", "11th", ...; three blanks for a day outside 1 to 31.
std::string ordinalDay(int day);

}  // namespace kestral::bulletin
