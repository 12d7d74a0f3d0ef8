// The host's reason for a refused file, in words: the part every host shares.
#include "platform/path_kind.h"

#include <cerrno>
#include <cstring>

namespace kestral::platform {

// Puts a failed file operation into words by trying the most telling source first: what stands at
// the path, then the host's own wording for the code, then strerror. An empty view from either of
// the first two means it has nothing better to say, and the next is tried.
std::string_view notAFileWords(PathKind kind) {
    switch (kind) {
        case PathKind::Fifo:
            return "not a regular file (a FIFO)";
        case PathKind::CharacterDevice:
            return "not a regular file (a character device)";
        case PathKind::BlockDevice:
            return "not a regular file (a block device)";
        case PathKind::Socket:
            return "not a regular file (a socket)";
        case PathKind::DanglingLink:
            return "not a regular file (a link that leads nowhere)";
        case PathKind::ForeignLink:
            return "not a regular file (a link owned by another account)";
        case PathKind::DeviceName:
            return "a device name, not a file";
        case PathKind::Other:
            return "not a regular file";
        case PathKind::Nothing:
        case PathKind::File:
        case PathKind::Folder:
            break;
    }
    // Ends the three kinds that need no special words, so EISDIR on a real folder keeps the host's
    // wording.
    return {};
}

std::string hostReason(const std::string& hostPath, int err) {
    // EISDIR also stands for FIFOs, devices and sockets here, so the path is looked at again.
    if (err == EISDIR) {
        const std::string_view words = notAFileWords(pathKindAt(hostPath));
        if (!words.empty()) return std::string(words);
    }
    if (const std::string_view words = hostWordsOfError(err); !words.empty())
        return std::string(words);
    return std::strerror(err);
}

}  // namespace kestral::platform
