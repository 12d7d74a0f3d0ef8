#pragma once
// A bulletin as the caller's 80-column screen shows it: screens (each begun
// by a clear), lines of at most 80 glyphs, runs of one attribute.
#include <string>
#include <vector>

#include "view/pc_palette.h"

namespace kestral::view {

constexpr int kScreenColumns = 80;

enum class RunKind {
    Text,    // bulletin text
    Prompt,  // a prompt the BBS shows the caller ("@PAUSE@", "@ENTER@")
};

struct Run {
    Attribute attribute = kDefaultAttribute;
    RunKind kind = RunKind::Text;
    std::string text;  // UTF-8
};

struct ScreenLine {
    std::vector<Run> runs;
    int columns = 0;  // glyphs on the line, at most kScreenColumns
};

enum class ScreenStart {
    Continued,  // the first screen of a bulletin without a clear in front
    Cleared,    // "@CLS@" or a form feed cleared the screen first
};

struct Screen {
    ScreenStart start = ScreenStart::Continued;
    Attribute clearAttribute = kDefaultAttribute;  // the colours the screen was cleared in
    std::vector<ScreenLine> lines;
};

struct ViewDocument {
    std::vector<Screen> screens;  // never empty
    int ripLines = 0;             // RIP header lines left out of the text
};

}  // namespace kestral::view
