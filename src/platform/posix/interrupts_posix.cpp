// SIGINT, SIGTERM, SIGHUP and SIGQUIT on a POSIX host: the terminal restored
// and the unfinished bulletin removed from the signal handler itself.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/pending_temporary.h"
#include "platform/posix/interrupt_signals_posix.h"
#include "platform/terminal.h"

namespace kestral::platform {

namespace {

// Everything the signal handler reads is plain data set before it can run.

// Whether the run's process group is the foreground group of standard
// output's terminal; safe in a signal handler.
bool outputInForeground() {
    const pid_t foreground = tcgetpgrp(STDOUT_FILENO);
    return foreground >= 0 && foreground == getpgrp();
}

// The restore text, in pieces: each piece's bytes, then, where the sequence
// names the terminal's last row, that row's number as the sequence counts it
// (from 0, or from 1), written when the run is cut short, since a resize may
// have changed it since.
struct RestorePiece {
    char bytes[64];
    int length = 0;
    int rowBase = -1;  // -1: no row number follows; else the number is rows - 1 + rowBase
};
constexpr int kMaxPieces = 8;
RestorePiece gPieces[kMaxPieces];
volatile sig_atomic_t gPieceCount = 0;
volatile sig_atomic_t gArmedRows = 25;  // the height when the pieces were made

// A last row no terminal has, so that its digits can be found again in a
// sequence that names it.
constexpr int kMarkRow = 4242;

// A sequence without its padding marks ("$<5>"), for writing raw.
std::string withoutPadding(std::string_view sequence) {
    std::string text;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
            while (i < sequence.size() && sequence[i] != '>') ++i;
            if (i == sequence.size()) break;
            continue;
        }
        text += sequence[i];
    }
    return text;
}

void addPiece(int& count, std::string_view bytes, int rowBase) {
    if (count >= kMaxPieces || bytes.size() > sizeof gPieces[0].bytes) return;
    RestorePiece& piece = gPieces[count++];
    std::memcpy(piece.bytes, bytes.data(), bytes.size());
    piece.length = static_cast<int>(bytes.size());
    piece.rowBase = rowBase;
}

enum class LastRowAt { First, Second };  // which parameter of the sequence is the last row

// The sequence for the last row, split where its number stands. A terminal
// whose sequence does not write the row in decimal gets it for the height of now.
void addRowSequence(int& count, TerminalString which, LastRowAt at, int rowsNow) {
    auto sequenceFor = [&](int row) {
        return at == LastRowAt::First ? terminalString(which, row, 0)
                                      : terminalString(which, 0, row);
    };
    const auto marked = sequenceFor(kMarkRow);
    if (!marked) return;
    const std::string text = withoutPadding(*marked);
    for (const int rowBase : {1, 0}) {
        const std::string digits = std::to_string(kMarkRow + rowBase);
        const std::size_t position = text.find(digits);
        if (position == std::string::npos) continue;
        addPiece(count, std::string_view(text).substr(0, position), rowBase);
        addPiece(count, std::string_view(text).substr(position + digits.size()), -1);
        return;
    }
    if (const auto now = sequenceFor(rowsNow - 1)) addPiece(count, withoutPadding(*now), -1);
}

// Writes the restore text for the terminal's height of this moment, when the
// run is in the terminal's foreground; safe in a signal handler (ioctl,
// tcgetpgrp, write and plain data only).
void writeRestoreText() {
    const int count = gPieceCount;
    // In the background the terminal is not the run's to write to.
    if (count == 0 || !outputInForeground()) return;
    int rows = gArmedRows;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) rows = size.ws_row;
    char text[kMaxPieces * (sizeof gPieces[0].bytes + 8) + 2];
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const RestorePiece& piece = gPieces[i];
        std::memcpy(text + used, piece.bytes, static_cast<std::size_t>(piece.length));
        used += static_cast<std::size_t>(piece.length);
        if (piece.rowBase < 0) continue;
        char digits[8];
        int length = 0;
        for (unsigned number = static_cast<unsigned>(rows - 1 + piece.rowBase);
             length == 0 || number > 0; number /= 10)
            digits[length++] = static_cast<char>('0' + number % 10);
        while (length > 0) text[used++] = digits[--length];
    }
    text[used++] = '\r';
    text[used++] = '\n';
    ssize_t written = write(STDOUT_FILENO, text, used);
    (void)written;
}

void onInterrupt(int signalNumber) {
    writeRestoreText();
    detail::restoreKeyboardFromSignal();
    detail::removePendingTemporary();
    _exit(128 + signalNumber);
}

}  // namespace

namespace detail {

void restoreAndTerminate() {
    writeRestoreText();
    restoreTerminal();
    detail::removePendingTemporary();
    std::abort();
}

}  // namespace detail

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // One interrupt at a time; and the terminal's stop signals held back, so
    // that the handler's last writes to the terminal never stop the run.
    action.sa_mask = detail::interruptSignals();
    sigaddset(&action.sa_mask, SIGTTOU);
    sigaddset(&action.sa_mask, SIGTTIN);
    for (const int signalNumber : detail::kInterruptSignals)
        sigaction(signalNumber, &action, nullptr);
    // A reader that goes away (kestral | head) must not kill the run before
    // the bulletins are written: the lost screen lines are simply not shown.
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit (ulimit -f) makes the write fail instead, which ends
    // the run as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
}

void setInterruptRestore(InterruptRestore restore) {
    gPieceCount = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (restore == InterruptRestore::Nothing) return;
    const int rows = detectVideo().rows;
    int count = 0;
    addRowSequence(count, TerminalString::ScrollRegion, LastRowAt::Second, rows);
    if (const auto plain = terminalString(TerminalString::PlainAttributes))
        addPiece(count, withoutPadding(*plain), -1);
    addRowSequence(count, TerminalString::CursorAddress, LastRowAt::First, rows);
    gArmedRows = rows;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the pieces are whole before they count
    gPieceCount = count;
}

}  // namespace kestral::platform
