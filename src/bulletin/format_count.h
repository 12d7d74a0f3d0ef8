#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestral::bulletin {

// A count with thousands commas, right-aligned in 13 characters; a longer
// text keeps its last 13. The minus sign counts as a digit for the commas.
std::string formatCount(std::int32_t value);

// The last width characters (at most 13) of formatCount's text, added to out
// without a text of their own: the traffic summary writes nine of them on
// each of its rows, for as many conferences as the BBS has.
void appendCountTail(std::string& out, std::int32_t value, std::size_t width);

}  // namespace kestral::bulletin
