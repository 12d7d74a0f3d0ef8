#pragma once
// The bulletin on a terminal: ANSI colours, or plain text.
#include <string>

#include "view/view_document.h"

namespace kestral::view {

enum class TerminalStyle {
    Plain,  // text only: no escape codes; a later clear is a form feed
    Ansi,   // 16-colour ANSI codes; a clear clears the terminal
};

std::string renderTerminal(const ViewDocument& doc, TerminalStyle style);

}  // namespace kestral::view
