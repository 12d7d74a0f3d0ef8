#include "view/terminal_output.h"

#include <optional>

namespace kestral::view {
namespace {

std::string sgr(Attribute a) {
    return "\x1b[0;" + std::to_string(ansiForeground(foregroundOf(a))) + ";" +
           std::to_string(ansiBackground(backgroundOf(a))) + "m";
}

}  // namespace

std::string renderTerminal(const ViewDocument& doc, TerminalStyle style) {
    std::string out;
    bool ansi = style == TerminalStyle::Ansi;
    std::optional<Attribute> current;  // the terminal's colours, once set
    for (const Screen& screen : doc.screens) {
        if (screen.start == ScreenStart::Cleared) {
            if (ansi) {
                out += sgr(screen.clearAttribute);
                out += "\x1b[2J\x1b[H";
                current = screen.clearAttribute;
            } else if (!out.empty()) {
                out += '\f';
            }
        }
        for (const ScreenLine& line : screen.lines) {
            for (const Run& run : line.runs) {
                if (ansi && current != run.attribute) {
                    out += sgr(run.attribute);
                    current = run.attribute;
                }
                out += run.text;
            }
            // Colours end with the line, so that they do not bleed into the
            // rest of a terminal wider than the caller's screen.
            if (ansi && current) {
                out += "\x1b[0m";
                current.reset();
            }
            out += '\n';
        }
    }
    if (ansi && current) out += "\x1b[0m";
    return out;
}

}  // namespace kestral::view
