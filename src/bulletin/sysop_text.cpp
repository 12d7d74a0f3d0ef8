#include "bulletin/sysop_text.h"

namespace kestral::bulletin {

namespace {

constexpr std::string_view kEndMark = "\x1A";

}  // namespace

bool nextSysopLine(SysopText& text, std::string_view& line) {
    std::string_view got;
    if (text.haveWaiting) {
        got = text.waiting;
        text.haveWaiting = false;
    } else if (!platform::nextLine(text.reader, got)) {
        return false;
    }
    const bool last = platform::endedByEndOfFile(text.reader, got);
    if (got == kEndMark) {
        if (last) return false;
        // A mark alone on an ended line is the end mark only when no line follows.
        if (!platform::nextLine(text.reader, text.waiting)) return false;
        text.haveWaiting = true;
        line = kEndMark;
        return true;
    }
    if (last && got.ends_with(kEndMark)) got.remove_suffix(1);
    line = got;
    return true;
}

}  // namespace kestral::bulletin
