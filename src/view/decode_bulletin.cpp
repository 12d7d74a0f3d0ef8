/*
 * Decodes a bulletin in one forward pass that keeps a current colour, a line being built and a
 * list of screens. Each byte or "@" code either adds a glyph to the line, changes the colour, ends
 * the line or starts a new screen. A line reaches its screen only through endLine, so whatever is
 * still pending must be flushed before a clear and at the end of the input. RIP lines are passed
 * over before their bytes can reach the line.
 */
#include "view/decode_bulletin.h"

#include <cstddef>

#include "shared/cp437.h"
#include "shared/text.h"

namespace kestral::view {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whether the bytes at pos spell word (ASCII letters in either case).
bool spellsAt(std::string_view bytes, std::size_t pos, std::string_view word) {
    // Needs pos at most bytes.size(), or the unsigned subtraction wraps. The callers pass one past
    // an existing "@", which is at most the size.
    if (bytes.size() - pos < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (upperAscii(bytes[pos + k]) != word[k]) return false;
    return true;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Past the line end at pos (CR LF, CR or LF).
std::size_t skipLineEnd(std::string_view bytes, std::size_t pos) {
    if (pos < bytes.size() && bytes[pos] == '\r') {
        ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    } else if (pos < bytes.size() && bytes[pos] == '\n') {
        ++pos;
    }
    return pos;
}

bool startsRipLine(std::string_view bytes, std::size_t pos) {
    if (bytes.size() - pos < 2 || bytes[pos + 1] != '|') return false;
    char c = bytes[pos];
    return c == '!' || c == '\x01' || c == '\x02';
}

struct Decoder {
    ViewDocument doc;
    ScreenLine line;
    Attribute attribute = kDefaultAttribute;

    // There is at least one screen from the start, so screen() can use back() and an empty file
    // still gives one screen.
    Decoder() { doc.screens.emplace_back(); }

    Screen& screen() { return doc.screens.back(); }

    void append(std::string_view glyph, RunKind kind) {
        // Wraps only when an 81st glyph arrives. A line of exactly 80 followed by CR LF therefore
        // stays one line, with no empty line after it.
        if (line.columns == kScreenColumns) endLine();  // the caller's screen wraps
        // Neighbouring glyphs of the same colour and kind share a run; a change of either opens a
        // new one.
        if (line.runs.empty() || line.runs.back().attribute != attribute ||
            line.runs.back().kind != kind) {
            line.runs.push_back(Run{attribute, kind, {}});
        }
        line.runs.back().text += glyph;
        ++line.columns;
    }

    void appendPrompt(std::string_view prompt) {
        for (char c : prompt) append(cp437Utf8(static_cast<unsigned char>(c)), RunKind::Prompt);
    }

    void endLine() {
        screen().lines.push_back(std::move(line));
        // The moved-from line is replaced so that the next one starts with no runs and column 0.
        line = ScreenLine{};
    }

    void clear() {
        // A clear before anything is shown restyles the untouched screen instead of leaving an
        // empty one ahead of it. Two clears in a row thus give one screen, with the colour current
        // at the second.
        if (screen().lines.empty() && line.runs.empty()) {
            screen().start = ScreenStart::Cleared;
            screen().clearAttribute = attribute;
            return;
        }
        if (!line.runs.empty()) endLine();
        doc.screens.push_back(Screen{ScreenStart::Cleared, attribute, {}});
    }

    // An "@" code at pos: gives the bytes it takes, or 0 when it is no code.
    std::size_t code(std::string_view bytes, std::size_t pos) {
        if (bytes.size() - pos >= 4 && bytes[pos + 3] == '@') {
            int background = hexValue(bytes[pos + 1]);
            int foreground = hexValue(bytes[pos + 2]);
            if (background >= 0 && foreground >= 0) {
                // The background goes in the high four bits: "@1F@" gives 1 * 16 + 15 = 31.
                attribute = static_cast<Attribute>(background << 4 | foreground);
                return 4;
            }
        }
        if (spellsAt(bytes, pos + 1, "CLS@")) {
            clear();
            return 5;
        }
        if (spellsAt(bytes, pos + 1, "PAUSE@")) {
            appendPrompt(kPausePrompt);
            return 7;
        }
        if (spellsAt(bytes, pos + 1, "ENTER@")) {
            appendPrompt(kEnterPrompt);
            return 7;
        }
        return 0;
    }

    // Skips a RIP line at pos and the lines it continues onto.
    std::size_t skipRip(std::string_view bytes, std::size_t pos) {
        for (;;) {
            std::size_t end = pos;
            while (end < bytes.size() && !isLineEnd(bytes[end])) ++end;
            // Each continued line counts as well: a RIP line ending in "\" and the line after it
            // add 2.
            ++doc.ripLines;
            bool continues = end > pos && bytes[end - 1] == '\\';
            pos = skipLineEnd(bytes, end);
            if (!continues || pos >= bytes.size()) return pos;
        }
    }

    void run(std::string_view bytes) {
        std::size_t pos = 0;
        bool lineStart = true;
        while (pos < bytes.size()) {
            // lineStart stays true after a skip, so RIP lines in a row are all caught.
            if (lineStart && startsRipLine(bytes, pos)) {
                pos = skipRip(bytes, pos);
                continue;
            }
            // Any other byte ends the line start, even a colour code that shows nothing: "!|"
            // after "@1F@" is plain text.
            lineStart = false;
            char c = bytes[pos];
            if (isLineEnd(c)) {
                endLine();
                pos = skipLineEnd(bytes, pos);
                lineStart = true;
            } else if (c == '\f') {
                clear();
                ++pos;
            } else if (c == '@') {
                std::size_t taken = code(bytes, pos);
                if (taken == 0) {
                    append(cp437Utf8('@'), RunKind::Text);
                    taken = 1;
                }
                pos += taken;
            } else {
                append(cp437Utf8(static_cast<unsigned char>(c)), RunKind::Text);
                ++pos;
            }
        }
        // Keeps a last line that has no line end. When the file ends in CR LF nothing is pending,
        // and no empty line is added.
        if (!line.runs.empty()) endLine();
    }
};

}  // namespace

ViewDocument decodeBulletin(std::string_view bytes) {
    Decoder decoder;
    decoder.run(bytes);
    // A member is not moved implicitly on return; without std::move the whole document would be
    // copied.
    return std::move(decoder.doc);
}

}  // namespace kestral::view
