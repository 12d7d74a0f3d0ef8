#include "platform/host.h"

namespace kestral::platform {

// The DOS version the program behaves as: 5.00, so files are opened with the
// sharing mode that lets other programs read and write them at the same time.
int dosVersion() {
    return 500;
}

}  // namespace kestral::platform
