// Fuzz target: the value of the number a text begins with, and its rounding.
#include "fuzz/fuzz_support.h"
#include "shared/number_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kestral::fuzz::asText(data, size);
    volatile double value = kestral::numberValue(text);
    volatile std::int32_t rounded = kestral::roundedValue(text);
    (void)value;
    (void)rounded;
    return 0;
}
