#include "driver/run.h"

namespace kestral::driver {

void runKestral(RunContext& ctx) {
    (void)ctx;
}

}  // namespace kestral::driver
