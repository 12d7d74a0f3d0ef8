/*
 * Finds one text in a block of bytes, letter case kept, by testing two of its bytes before
 * comparing the whole. makeFinder chooses the two offsets by how rare their bytes are, and
 * findText reads them from the TextFinder. With SSE2 it tests 16 places a round and leaves the
 * tail to a plain loop; without it memchr looks for the rarest byte.
 */
#include "platform/text_finder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestral::platform {

namespace {

// How common a byte is in mail-tool logs: blanks, lower-case letters, digits
// and the punctuation of dates and times most, capitals and the rest less.
int commonness(unsigned char c) {
    if (c == ' ') return 255;
    if (std::strchr("etaoinsrhl", c) && c) return 230;
    if (c >= '0' && c <= '9') return 220;
    if (c >= 'a' && c <= 'z') return 180;
    if (c == ':' || c == '.' || c == '/') return 190;
    if (c == '-' || c == ',') return 160;
    if (std::strchr("STCAEIMPRDNO", c) && c) return 110;
    if (c >= 'A' && c <= 'Z') return 90;
    if (c == '(' || c == ')') return 90;
    if (c < 32 || c >= 127) return 10;
    return 50;
}

}  // namespace

TextFinder makeFinder(std::string_view text) {
    TextFinder f;
    f.text.assign(text);
    if (text.size() < 2) return f;
    auto rank = [&](std::size_t i) { return commonness(static_cast<unsigned char>(text[i])); };
    std::size_t first = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (rank(i) < rank(first)) first = i;
    // The ranks in "a: Q" are 230, 190, 255 and 90, so first is 3; second then starts at 0 and
    // moves to 1.
    std::size_t second = first == 0 ? 1 : 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != first && rank(i) < rank(second)) second = i;
    f.rareFirst = first;
    f.rareSecond = second;
    return f;
}

const char* findText(const TextFinder& finder, const char* from, const char* to) {
    const std::size_t n = finder.text.size();
    if (n == 0) return from;
    if (to - from < static_cast<std::ptrdiff_t>(n)) return nullptr;
    const char* text = finder.text.data();
    if (n == 1)
        return static_cast<const char*>(
            std::memchr(from, text[0], static_cast<std::size_t>(to - from)));
    const char* last = to - n;  // the last place a whole text can begin
    const std::size_t i1 = finder.rareFirst, i2 = finder.rareSecond;
    const char b1 = text[i1], b2 = text[i2];
    const char* p = from;
#if defined(__SSE2__)
    // A round loads 16 bytes at both offsets, so offsets 1 and 3 need 19 bytes left before to.
    const std::size_t reach = (i1 > i2 ? i1 : i2) + 16;
    const __m128i v1 = _mm_set1_epi8(b1), v2 = _mm_set1_epi8(b2);
    for (; static_cast<std::size_t>(to - p) >= reach; p += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i1));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i2));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, v1), _mm_cmpeq_epi8(b, v2))));
        while (mask) {
            const char* c = p + __builtin_ctz(mask);
            // Marks come lowest first, so one past last means no later place can hold the text,
            // and memcmp there would read beyond to.
            if (c > last) return nullptr;
            if (std::memcmp(c, text, n) == 0) return c;
            mask &= mask - 1;
        }
    }
#else
    // Without vector compares: memchr for the rarest byte, then the whole text.
    while (p <= last) {
        // Covers the rare byte's position for each start from p to last, so a hit gives a c no
        // later than last: with last - p at 4, five bytes are searched.
        const void* hit = std::memchr(p + i1, b1, static_cast<std::size_t>(last - p) + 1);
        if (!hit) return nullptr;
        const char* c = static_cast<const char*>(hit) - i1;
        if (c[i2] == b2 && std::memcmp(c, text, n) == 0) return c;
        p = c + 1;
    }
#endif
    for (; p <= last; ++p)
        if (p[i1] == b1 && p[i2] == b2 && std::memcmp(p, text, n) == 0) return p;
    return nullptr;
}

}  // namespace kestral::platform
