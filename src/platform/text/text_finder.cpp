/*
 * Searches a block of bytes for one text, or for the earliest of several, by testing two chosen
 * bytes of a text at many places at once and comparing the whole text only where both agree.
 * makeFinder picks the two offsets by a table of how common bytes are, and the searches rely on
 * them. findText goes through findWith, which runs the widest loop the processor allows, hands the
 * place where it stopped to a narrower one and ends byte by byte. findFirstOf pools several texts
 * into one vector sweep, with a plain loop for the rest.
 */
#include "platform/text/text_finder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#define KESTRAL_VECTOR_SEARCH 1
#endif

namespace kestral::platform {

namespace {

// How common a byte is in mail-tool logs: blanks, lower-case letters, digits
// and the punctuation of dates and times most, capitals and the rest less.
int commonness(unsigned char c) {
    if (c == ' ') return 255;
    // The test of c comes first because strchr also finds the closing zero of its list: a NUL byte
    // would rank 230 rather than the 10 of the control bytes. This line has to precede the a-z
    // range, which would rank 'e' 180.
    if (c && std::strchr("etaoinsrhl", c)) return 230;
    if (c >= '0' && c <= '9') return 220;
    if (c >= 'a' && c <= 'z') return 180;
    if (c == ':' || c == '.' || c == '/') return 190;
    if (c == '-' || c == ',') return 160;
    if (c && std::strchr("STCAEIMPRDNO", c)) return 110;
    if (c >= 'A' && c <= 'Z') return 90;
    if (c == '(' || c == ')') return 90;
    if (c < 32 || c >= 127) return 10;
    return 50;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Setting 0x20 turns 'K' (0x4B) into 'k' (0x6B). Non-letters are left alone, or '[' (0x5B) would
// equal '{' (0x7B).
char folded(char c) {
    return isLetter(c) ? static_cast<char>(c | 0x20) : c;
}

bool sameText(const char* at, const TextFinder& f) {
    if (f.textCase == TextCase::Exact) return std::memcmp(at, f.text.data(), f.text.size()) == 0;
    for (std::size_t i = 0; i < f.text.size(); ++i)
        if (folded(at[i]) != folded(f.text[i])) return false;
    return true;
}

// What the vector loops compare each of the two bytes against: with the case
// ignored a letter is compared with the 0x20 bit set on both sides (a few
// non-letters pass too; the whole-text test settles them).
struct Probe {
    char byte;
    char orMask;
};

// A letter under IgnoreAsciiCase becomes its lower-case form with mask 0x20: both 'K' and 'k' give
// 0x6B once the mask is set. Any other byte gets mask 0, which changes nothing, so the same loop
// serves both cases.
Probe probeFor(const TextFinder& f, std::size_t i) {
    char c = f.text[i];
    if (f.textCase == TextCase::IgnoreAsciiCase && isLetter(c))
        return {static_cast<char>(c | 0x20), 0x20};
    return {c, 0};
}

bool probeHits(const Probe& p, char c) {
    return static_cast<char>(c | p.orMask) == p.byte;
}

#if KESTRAL_VECTOR_SEARCH
// The places a vector round marked (bit k of mask for p + k), lowest first:
// the first where the whole text stands, or nullptr. A mark past last, the
// last place a whole text can begin, ends the search, and so sets done.
template <typename Mask>
const char* wholeTextAmong(const TextFinder& f, const char* p, Mask mask, const char* last,
                           bool& done) {
    for (; mask; mask &= mask - 1) {
        const char* c = p + std::countr_zero(mask);
        // This has to come before sameText, which would read past the end of the block. Later
        // marks and rounds lie further on still, so none of them can match either.
        if (c > last) {
            done = true;
            return nullptr;
        }
        if (sameText(c, f)) return c;
    }
    return nullptr;
}

// The byte-compare results of a 64-byte round, given as its two 32-byte
// halves, as one mask: bit k for byte k.
__attribute__((target("avx2"))) inline std::uint64_t roundMask(__m256i low, __m256i high) {
    // _mm256_movemask_epi8 gives an int, negative when byte 31 matched. Without the cast to 32
    // unsigned bits, widening would copy that sign into bits 32 to 63 and mark the whole upper
    // half.
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// Tests 16 starting places a round. On a hit it returns the place and leaves stopped alone;
// otherwise stopped tells the caller where to go on, with to itself meaning that nothing is left
// to search. find32 and find64 keep the same contract.
const char* find16(const TextFinder& f, const char* p, const char* to, const char*& stopped) {
    const std::size_t i1 = f.rareFirst, i2 = f.rareSecond;
    const Probe a = probeFor(f, i1), b = probeFor(f, i2);
    const char* last = to - f.text.size();
    // Each round reads 16 bytes from p + i1 and from p + i2, so the larger offset decides how much
    // must remain: with offsets 3 and 7 a round needs 23 bytes, and the loads stay inside the
    // block.
    const std::size_t reach = (i1 > i2 ? i1 : i2) + 16;
    const __m128i va = _mm_set1_epi8(a.byte), vb = _mm_set1_epi8(b.byte);
    const __m128i ma = _mm_set1_epi8(a.orMask), mb = _mm_set1_epi8(b.orMask);
    for (; static_cast<std::size_t>(to - p) >= reach; p += 16) {
        __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i1)), ma);
        __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i2)), mb);
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
        bool done = false;
        if (const char* hit = wholeTextAmong(f, p, mask, last, done)) return hit;
        if (done) return stopped = to, nullptr;
    }
    stopped = p;
    return nullptr;
}

// The 32-place form of find16. After find64 it runs one round at most, as fewer than 64 bytes
// beyond the larger offset remain.
__attribute__((target("avx2"))) const char* find32(const TextFinder& f, const char* p,
                                                   const char* to, const char*& stopped) {
    const std::size_t i1 = f.rareFirst, i2 = f.rareSecond;
    const Probe a = probeFor(f, i1), b = probeFor(f, i2);
    const char* last = to - f.text.size();
    const std::size_t reach = (i1 > i2 ? i1 : i2) + 32;
    const __m256i va = _mm256_set1_epi8(a.byte), vb = _mm256_set1_epi8(b.byte);
    const __m256i ma = _mm256_set1_epi8(a.orMask), mb = _mm256_set1_epi8(b.orMask);
    for (; static_cast<std::size_t>(to - p) >= reach; p += 32) {
        __m256i x =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i1)), ma);
        __m256i y =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i2)), mb);
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb))));
        bool done = false;
        if (const char* hit = wholeTextAmong(f, p, mask, last, done)) return hit;
        if (done) return stopped = to, nullptr;
    }
    stopped = p;
    return nullptr;
}

template <bool Fold>
__attribute__((target("avx2"))) inline __m256i load32(const char* at, __m256i orMask) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    if constexpr (Fold) v = _mm256_or_si256(v, orMask);
    return v;
}

// 64 positions a round, the two halves' candidates tested together; with the
// case ignored, letters are compared with the 0x20 bit set as in find32.
template <bool Fold>
__attribute__((target("avx2"))) const char* find64(const TextFinder& f, const char* p,
                                                   const char* to, const char*& stopped) {
    const std::size_t i1 = f.rareFirst, i2 = f.rareSecond;
    const Probe a = probeFor(f, i1), b = probeFor(f, i2);
    const char* last = to - f.text.size();
    const std::size_t reach = (i1 > i2 ? i1 : i2) + 64;
    const __m256i va = _mm256_set1_epi8(a.byte), vb = _mm256_set1_epi8(b.byte);
    const __m256i ma = _mm256_set1_epi8(a.orMask), mb = _mm256_set1_epi8(b.orMask);
    for (; static_cast<std::size_t>(to - p) >= reach; p += 64) {
        __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(load32<Fold>(p + i1, ma), va),
                                       _mm256_cmpeq_epi8(load32<Fold>(p + i2, mb), vb));
        __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(load32<Fold>(p + i1 + 32, ma), va),
                                        _mm256_cmpeq_epi8(load32<Fold>(p + i2 + 32, mb), vb));
        __m256i any = _mm256_or_si256(low, high);
        // One test of both halves lets a round without candidates pass before the 64-bit mask is
        // built.
        if (_mm256_testz_si256(any, any)) continue;
        std::uint64_t mask = roundMask(low, high);
        bool done = false;
        if (const char* hit = wholeTextAmong(f, p, mask, last, done)) return hit;
        if (done) return stopped = to, nullptr;
    }
    stopped = p;
    return nullptr;
}

// The answer is kept after the first call. The avx2 functions may run only when this is true,
// since a processor without those instructions would fault on them.
bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

}  // namespace

// Ranks the bytes and keeps the offsets of the two rarest, the earlier one on a tie. In "to=<" the
// ranks are 230, 230, 50 and 50, so rareFirst is 2 and rareSecond is 3.
TextFinder makeFinder(std::string_view text, TextCase textCase) {
    TextFinder f;
    f.text.assign(text);
    f.textCase = textCase;
    // Both offsets stay 0 for a single byte, so the two probes test the same byte and still work.
    if (text.size() < 2) return f;
    auto rank = [&](std::size_t i) {
        int r = commonness(static_cast<unsigned char>(text[i]));
        // With the case ignored a letter stands for both of its forms.
        if (textCase == TextCase::IgnoreAsciiCase && isLetter(text[i])) r += 40;
        return r;
    };
    std::size_t first = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (rank(i) < rank(first)) first = i;
    // The start value has to differ from first, otherwise no other byte could rank below it and
    // both probes would test one byte.
    std::size_t second = first == 0 ? 1 : 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != first && rank(i) < rank(second)) second = i;
    f.rareFirst = first;
    f.rareSecond = second;
    return f;
}

namespace {

// How wide the vector compares may be: as wide as the processor allows, or
// 16 bytes only.
enum class VectorWidth { Widest, Narrow };

// Each stage takes up p where the one before stopped, so the places are tried in rising order and
// the first hit is the first occurrence.
const char* findWith(const TextFinder& f, const char* from, const char* to, VectorWidth width) {
    const std::size_t n = f.text.size();
    if (n == 0) return from;
    if (to - from < static_cast<std::ptrdiff_t>(n)) return nullptr;
    // A single letter with the case ignored has two forms to find, so it goes on to the probe
    // loops instead of memchr.
    if (n == 1 && f.textCase == TextCase::Exact)
        return static_cast<const char*>(
            std::memchr(from, f.text[0], static_cast<std::size_t>(to - from)));
    const char* last = to - n;  // the last place a whole text can begin
    const char* p = from;
    const std::size_t i1 = f.rareFirst, i2 = f.rareSecond;
    (void)width;
#if KESTRAL_VECTOR_SEARCH
    const char* hit = nullptr;
    if (width == VectorWidth::Widest && haveAvx2()) {
        hit =
            f.textCase == TextCase::Exact ? find64<false>(f, p, to, p) : find64<true>(f, p, to, p);
        // p equals to when a mark past last ended the search, or when no byte is left; in neither
        // case can a later stage find more.
        if (hit || p == to) return hit;
        hit = find32(f, p, to, p);
    } else {
        hit = find16(f, p, to, p);
    }
    if (hit || p == to) return hit;
#endif
    // Takes the places too near the end for a full vector round, or all of them where there are no
    // vector loops. p stays at or below last, so the reads at i1 and i2 are inside the block.
    const Probe a = probeFor(f, i1), b = probeFor(f, i2);
    for (; p <= last; ++p)
        if (probeHits(a, p[i1]) && probeHits(b, p[i2]) && sameText(p, f)) return p;
    return nullptr;
}

}  // namespace

namespace {

// The floor test comes first so that at[-1] is not read before floor.
bool startsLine(const char* at, const char* floor) {
    return at == floor || at[-1] == '\r' || at[-1] == '\n';
}

// Whether text k begins at c, inside the block, where its place allows.
bool textAt(const TextFinder* const* finders, const bool* startOnly, std::size_t k, const char* c,
            const char* floor, const char* to) {
    const TextFinder& f = *finders[k];
    if (static_cast<std::size_t>(to - c) < f.text.size()) return false;
    if (c[f.rareFirst] != f.text[f.rareFirst] || c[f.rareSecond] != f.text[f.rareSecond])
        return false;
    if (std::memcmp(c, f.text.data(), f.text.size()) != 0) return false;
    return !startOnly[k] || startsLine(c, floor);
}

#if KESTRAL_VECTOR_SEARCH
// Sweeps for all the texts in one pass by pooling their marks: a bit says that some text may begin
// there, and textAt finds out which. Places are tried in rising order and texts by index, so where
// two begin at one place the lower index wins.
__attribute__((target("avx2"))) const char* findFirstOf64(const TextFinder* const* finders,
                                                          const bool* startOnly, std::size_t count,
                                                          const char* floor, const char* p,
                                                          const char* to, std::size_t& which,
                                                          const char*& stopped) {
    __m256i va[kMostTextsTogether], vb[kMostTextsTogether];
    std::size_t i1[kMostTextsTogether], i2[kMostTextsTogether];
    std::size_t reach = 0;
    for (std::size_t k = 0; k < count; ++k) {
        i1[k] = finders[k]->rareFirst;
        i2[k] = finders[k]->rareSecond;
        va[k] = _mm256_set1_epi8(finders[k]->text[i1[k]]);
        vb[k] = _mm256_set1_epi8(finders[k]->text[i2[k]]);
        // The text with the furthest probe sets the limit for them all: with furthest offsets 4
        // and 9, a round needs 73 bytes.
        reach = std::max(reach, std::max(i1[k], i2[k]) + 64);
    }
    for (; static_cast<std::size_t>(to - p) >= reach; p += 64) {
        __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
        for (std::size_t k = 0; k < count; ++k) {
            const auto* a = reinterpret_cast<const __m256i*>(p + i1[k]);
            const auto* b = reinterpret_cast<const __m256i*>(p + i2[k]);
            low = _mm256_or_si256(
                low, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(a), va[k]),
                                      _mm256_cmpeq_epi8(_mm256_loadu_si256(b), vb[k])));
            high = _mm256_or_si256(
                high, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(a + 1), va[k]),
                                       _mm256_cmpeq_epi8(_mm256_loadu_si256(b + 1), vb[k])));
        }
        __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any)) continue;
        std::uint64_t mask = roundMask(low, high);
        // Unlike in wholeTextAmong, a place where one text no longer fits does not end the search,
        // because a shorter text may still fit.
        while (mask) {
            const char* c = p + __builtin_ctzll(mask);
            for (std::size_t k = 0; k < count; ++k)
                if (textAt(finders, startOnly, k, c, floor, to)) return which = k, c;
            mask &= mask - 1;
        }
    }
    stopped = p;
    return nullptr;
}
#endif

}  // namespace

bool sweepsTogether() {
#if KESTRAL_VECTOR_SEARCH
    return haveAvx2();
#else
    return false;
#endif
}

const char* findFirstOf(const TextFinder* const* finders, const bool* startOnly, std::size_t count,
                        const char* floor, const char* from, const char* to, std::size_t& which) {
    const char* p = from;
#if KESTRAL_VECTOR_SEARCH
    // The arrays in findFirstOf64 hold kMostTextsTogether entries, so a larger count must not
    // reach it. One finder that ignores case or is shorter than two bytes sends the whole set to
    // the plain loop.
    bool exact = count <= kMostTextsTogether;
    for (std::size_t k = 0; k < count; ++k)
        exact = exact && finders[k]->textCase == TextCase::Exact && finders[k]->text.size() >= 2;
    if (exact && haveAvx2()) {
        const char* hit = findFirstOf64(finders, startOnly, count, floor, p, to, which, p);
        if (hit) return hit;
    }
#endif
    // The rest of the block (or all of it), one place at a time.
    for (; p < to; ++p) {
        // Places outside, texts inside: the other nesting would give the first listed text rather
        // than the earliest one.
        for (std::size_t k = 0; k < count; ++k) {
            const TextFinder& f = *finders[k];
            if (f.textCase == TextCase::Exact) {
                if (textAt(finders, startOnly, k, p, floor, to)) return which = k, p;
            } else if (static_cast<std::size_t>(to - p) >= f.text.size() && sameText(p, f) &&
                       (!startOnly[k] || startsLine(p, floor))) {
                return which = k, p;
            }
        }
    }
    return nullptr;
}

const char* findText(const TextFinder& f, const char* from, const char* to) {
    return findWith(f, from, to, VectorWidth::Widest);
}

const char* findTextNarrow(const TextFinder& f, const char* from, const char* to) {
    return findWith(f, from, to, VectorWidth::Narrow);
}

}  // namespace kestral::platform
