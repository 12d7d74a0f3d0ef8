/*
 * Takes the thread count from the environment digit by digit, so a sign, a blank or a trailing
 * letter refuses the whole value instead of being partly parsed.
 */
#include "platform/processors.h"

#include <cstdlib>
#include <string_view>

namespace kestral::platform {

int threadsSetting() {
    constexpr int kMostThreads = 64;
    const char* value = std::getenv("KESTRAL_THREADS");
    if (value == nullptr) return 0;
    std::string_view text = value;
    // Two characters at most also keep the sum small: "07" gives 7, "100" gives 0.
    if (text.empty() || text.size() > 2) return 0;
    int threads = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        threads = threads * 10 + (c - '0');
    }
    return threads >= 1 && threads <= kMostThreads ? threads : 0;
}

}  // namespace kestral::platform
