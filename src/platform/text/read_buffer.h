#pragma once
// The buffer a log is read into: a vector whose growth leaves the new bytes
// unset, since the reads fill them.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kestral::platform {

// The longest line a reader gives: far above any line a mail tool writes. The
// rest of a longer line is read and passed over, so memory stays bounded
// whatever the input.
inline constexpr std::size_t kLongestLine = 32767;

// A line ends at a CR or an LF (a CR LF is one end).
inline bool isLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

// Bytes the reader's reads fill: grown without being zeroed first.
template <typename T>
struct UnfilledAllocator {
    using value_type = T;
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const UnfilledAllocator&) const { return true; }
};
using ReadBuffer = std::vector<char, UnfilledAllocator<char>>;

}  // namespace kestral::platform
