#pragma once
// The README and the manual as a sysop reads them, for the tests that run
// their documented lines as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace kestral::testsupport {

inline std::string sourceFile(std::string_view relative) {
    std::ifstream in(std::string(KESTRAL_SOURCE_DIR) + "/" + std::string(relative),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string readme() {
    return sourceFile("README.md");
}

// The manual page's text with roff's "\-" as "-" and "\e" as "\".
inline std::string manualText(std::string_view page = "man/kestral.1") {
    const std::string roff = sourceFile(page);
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] == '\\' && i + 1 < roff.size() && (roff[i + 1] == '-' || roff[i + 1] == 'e')) {
            text += roff[i + 1] == '-' ? '-' : '\\';
            ++i;
        } else {
            text += roff[i];
        }
    }
    return text;
}

// The first line of the text that, without its indent, starts with start;
// the line without its indent, or "" (a failure of the test) when none does.
inline std::string documentedLine(const std::string& text, std::string_view start) {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + from, end - from);
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.starts_with(start)) return std::string(line);
        from = end + 1;
    }
    ADD_FAILURE() << "no line starting with \"" << start << "\"";
    return {};
}

}  // namespace kestral::testsupport
