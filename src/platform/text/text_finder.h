#pragma once
// Finding a text in a large block of bytes as fast as the memory delivers
// them: two of the text's rarest bytes are compared 16 or 32 positions at a
// time, and only where both agree is the whole text compared.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestral::platform {

enum class TextCase { Exact, IgnoreAsciiCase };  // IgnoreAsciiCase: a-z equal A-Z

struct TextFinder {
    std::string text;
    TextCase textCase = TextCase::Exact;
    std::size_t rareFirst = 0;  // offsets in text of the two bytes tested first
    std::size_t rareSecond = 0;
};

TextFinder makeFinder(std::string_view text, TextCase textCase = TextCase::Exact);

// The first occurrence of finder.text lying wholly in [from, to), or nullptr.
// An empty text is found at from.
const char* findText(const TextFinder& finder, const char* from, const char* to);

// The most texts findFirstOf sweeps for together in vectors; with more (or a
// text of one byte, the case ignored, no AVX2) it looks one place at a time.
inline constexpr std::size_t kMostTextsTogether = 8;

// The first place in [from, to) where one of several texts (case kept) begins
// wholly inside the block; a text marked in startOnly counts only at a line
// start: at floor, or after a CR or an LF. which gets that text's index.
// Searched in one sweep, however many texts.
const char* findFirstOf(const TextFinder* const* finders, const bool* startOnly, std::size_t count,
                        const char* floor, const char* from, const char* to, std::size_t& which);

// Whether findFirstOf sweeps vectors here (AVX2), rather than one place at a time.
bool sweepsTogether();

// The same with 16-byte compares only, as on a processor without AVX2.
const char* findTextNarrow(const TextFinder& finder, const char* from, const char* to);

}  // namespace kestral::platform
