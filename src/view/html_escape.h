#pragma once
// Text put into an HTML page: the characters that would open markup escaped.
#include <string>
#include <string_view>

namespace kestral::view {

void appendEscaped(std::string& out, std::string_view text);

}  // namespace kestral::view
