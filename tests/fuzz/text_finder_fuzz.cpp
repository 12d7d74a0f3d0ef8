// Fuzz target: the fast text search the log scanners pass every log through,
// checked against a plain search of the same bytes. The input starts with the
// number of texts (1 to 6); each text is a length byte (0 to 15), its bytes
// and a flag byte (bit 0: ignore case in the single search, bit 1: counts only
// at a line start); then where the search starts; the rest is the block.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/text_finder.h"

namespace {

using kestral::platform::TextCase;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool textAt(std::string_view text, TextCase textCase, const char* p, const char* to) {
    if (static_cast<std::size_t>(to - p) < text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char a = p[i], b = text[i];
        if (textCase == TextCase::Exact ? a != b : upper(a) != upper(b)) return false;
    }
    return true;
}

const char* plainFind(std::string_view text, TextCase textCase, const char* from, const char* to) {
    const std::size_t places = static_cast<std::size_t>(to - from);
    for (std::size_t i = 0; i + text.size() <= places; ++i)
        if (textAt(text, textCase, from + i, to)) return from + i;
    return nullptr;
}

bool startsLine(const char* p, const char* floor) {
    return p == floor || p[-1] == '\r' || p[-1] == '\n';
}

// A disagreement is a finding: the fuzzer keeps the input that shows it.
void check(bool agree) {
    if (!agree) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral::platform;
    std::string_view input = kestral::fuzz::asText(data, size);
    if (input.empty()) return 0;
    const std::size_t count = static_cast<unsigned char>(input[0]) % 6 + 1;
    input.remove_prefix(1);

    std::vector<TextFinder> finders;
    std::vector<bool> ignoreCase, startOnlyFlags;
    for (std::size_t k = 0; k < count && !input.empty(); ++k) {
        std::size_t length = static_cast<unsigned char>(input[0]) % 16;
        input.remove_prefix(1);
        length = std::min(length, input.size());
        const std::string_view text = input.substr(0, length);
        input.remove_prefix(length);
        const unsigned flags = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
        if (!input.empty()) input.remove_prefix(1);
        ignoreCase.push_back((flags & 1) != 0);
        startOnlyFlags.push_back((flags & 2) != 0);
        finders.push_back(makeFinder(text, TextCase::Exact));
    }
    const std::size_t start =
        input.empty() ? 0 : static_cast<unsigned char>(input[0]) % (input.size() + 1);
    // The block in a buffer of its own (never null), so reading past its end is seen.
    const std::unique_ptr<char[]> block(new char[input.size()]);
    std::copy(input.begin(), input.end(), block.get());
    const char* floor = block.get();
    const char* to = floor + input.size();
    const char* from = floor + std::min(start, input.size());

    for (std::size_t k = 0; k < finders.size(); ++k) {
        const TextCase textCase = ignoreCase[k] ? TextCase::IgnoreAsciiCase : TextCase::Exact;
        const TextFinder finder = makeFinder(finders[k].text, textCase);
        const char* expected = plainFind(finder.text, textCase, from, to);
        check(findText(finder, from, to) == expected);
        check(findTextNarrow(finder, from, to) == expected);
    }

    // Several texts in one sweep (empty texts are never asked for).
    std::vector<const TextFinder*> many;
    std::vector<char> startOnly;
    for (std::size_t k = 0; k < finders.size(); ++k) {
        if (finders[k].text.empty()) continue;
        many.push_back(&finders[k]);
        startOnly.push_back(startOnlyFlags[k] ? 1 : 0);
    }
    if (many.empty()) return 0;
    bool startOnlyArray[6] = {};
    for (std::size_t k = 0; k < many.size(); ++k) startOnlyArray[k] = startOnly[k] != 0;
    const char* expected = nullptr;
    for (const char* p = from; p < to && expected == nullptr; ++p)
        for (std::size_t k = 0; k < many.size(); ++k)
            if (textAt(many[k]->text, TextCase::Exact, p, to) &&
                (!startOnlyArray[k] || startsLine(p, floor)))
                expected = p;
    std::size_t which = many.size();
    const char* found =
        findFirstOf(many.data(), startOnlyArray, many.size(), floor, from, to, which);
    check(found == expected);
    if (found != nullptr) {
        check(which < many.size());
        check(textAt(many[which]->text, TextCase::Exact, found, to));
        check(!startOnlyArray[which] || startsLine(found, floor));
    }
    return 0;
}
