#pragma once
// Turns the bytes of a bulletin file into what the caller sees.
#include <string_view>

#include "view/view_document.h"

namespace kestral::view {

// The prompts the BBS shows for "@PAUSE@" and "@ENTER@".
inline constexpr std::string_view kPausePrompt = "Press any key to continue...";
inline constexpr std::string_view kEnterPrompt = "Press [ENTER] to continue...";

// Reads a bulletin: "@XY@" colour codes (X background, Y foreground, hex
// digits), "@CLS@" and a form feed clear the screen, "@PAUSE@" and "@ENTER@"
// become their prompts, CR LF (or a lone CR or LF) ends a line, every other
// byte is a code page 437 glyph; text past column 80 wraps. Lines that begin
// with "!|" (RIP graphics, also with ^A or ^B for "!") are left out and counted,
// with the lines they continue onto through a trailing "\". Anything else that
// begins with "@" is shown as written.
ViewDocument decodeBulletin(std::string_view bytes);

}  // namespace kestral::view
