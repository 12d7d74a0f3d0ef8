/*
 * Appends text to a page being built, replacing the characters that could open a tag or entity or
 * end a double-quoted attribute; other bytes, UTF-8 included, pass unchanged.
 */
#include "view/html_escape.h"

namespace kestral::view {

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace kestral::view
