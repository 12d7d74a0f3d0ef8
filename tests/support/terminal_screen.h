/*
 * Bytes given to feed are sorted into control characters, escape sequences and glyphs, which move
 * a 1-based cursor and change a grid of cells that tests then read by cell or row. The state lasts
 * between calls, so output can be fed in portions, but each escape sequence and UTF-8 glyph has to
 * lie whole within one portion. Printing, line feeds and wrapping share the cursor, the scrolling
 * area and a flag for a wrap that is still due.
 */
#pragma once
// A small model of an xterm-like terminal, enough to read back what a program
// drew on it: cursor addressing, the scrolling area, clearing, line ends,
// automatic margins and UTF-8 glyphs. Colours and other attributes are read
// past and not kept.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kestral::testsupport {

class TerminalScreen {
public:
    TerminalScreen(int rows, int columns)
        : rows_(rows), columns_(columns), bottom_(rows), cells_(cellCount(), " ") {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                // escape gives the index of the sequence's last byte, and the loop's own step then
                // moves past it.
                i = escape(bytes, i + 1);
            } else if (byte == '\r') {
                column_ = 1;
                wrapPending_ = false;
            } else if (byte == '\n') {
                lineFeed();
            } else if (byte == '\b') {
                if (column_ > 1) --column_;
                wrapPending_ = false;
            } else if (byte >= 0x20 && byte != 0x7F) {
                // The lead byte tells the length of a UTF-8 glyph: below 0x80 one byte, below 0xE0
                // two, below 0xF0 three, otherwise four. The whole glyph fills one cell.
                std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
                put(bytes.substr(i, length));
                i += length - 1;
            }
        }
    }

    // The glyph at (row, column), from 1; a blank where nothing was drawn.
    const std::string& cell(int row, int column) const { return cells_.at(index(row, column)); }

    // The glyphs of a row, columns first to last.
    std::string row(int row, int first = 1, int last = 0) const {
        // A last of 0 stands for the full width.
        std::string text;
        for (int column = first; column <= (last == 0 ? columns_ : last); ++column)
            text += cell(row, column);
        return text;
    }

    int scrollTop() const { return top_; }
    int scrollBottom() const { return bottom_; }

private:
    std::size_t cellCount() const { return static_cast<std::size_t>(rows_ * columns_); }
    std::size_t index(int row, int column) const {
        // Rows lie one after another: with 80 columns, row 2, column 3 is at 1 * 80 + 2 = 82.
        return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
    }

    void put(std::string_view glyph) {
        // The wrap waits for the next glyph. With 80 columns the 80th glyph leaves the cursor in
        // column 80 and the 81st starts the next row, so a full row followed by CR LF moves down
        // one row, not two.
        if (wrapPending_) {
            column_ = 1;
            lineFeed();
        }
        cells_[index(row_, column_)] = std::string(glyph);
        if (column_ < columns_) {
            ++column_;
        } else {
            wrapPending_ = true;
        }
    }

    void lineFeed() {
        wrapPending_ = false;
        // Only the bottom row of the scrolling area scrolls. With an area of rows 1 to 24 on a
        // 25-row screen, a line feed on row 24 shifts the area up, while one on row 25 moves
        // nothing. The column is kept in either case.
        if (row_ != bottom_) {
            if (row_ < rows_) ++row_;
            return;
        }
        // Copying from the top down reads each row before it is overwritten; rows outside the area
        // stay as they are.
        for (int row = top_; row < bottom_; ++row)
            for (int column = 1; column <= columns_; ++column)
                cells_[index(row, column)] = cells_[index(row + 1, column)];
        for (int column = 1; column <= columns_; ++column) cells_[index(bottom_, column)] = " ";
    }

    static int parameter(const std::vector<int>& values, std::size_t at, int fallback) {
        // A missing, empty or zero parameter takes the fallback, so a bare cursor move goes one
        // step.
        return at < values.size() && values[at] > 0 ? values[at] : fallback;
    }

    // The escape sequence that starts at bytes[at] (after the ESC); returns the
    // index of its last byte.
    std::size_t escape(std::string_view bytes, std::size_t at) {
        if (at >= bytes.size()) return at;
        const char kind = bytes[at];
        if (kind == '(' || kind == ')') return at + 1;  // character set: one more byte
        if (kind != '[') return at;
        std::vector<int> values;
        bool privateMode = false;
        // -1 marks a parameter without digits: "5;H" gives 5 and -1, and the column then falls
        // back to 1.
        int value = -1;
        std::size_t i = at + 1;
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else if (c == ';') {
                values.push_back(value);
                value = -1;
            } else if (c == '?' || c == '>' || c == '=') {
                privateMode = true;
            } else {
                break;
            }
        }
        // The last parameter has no semicolon after it, so it is stored here; values therefore
        // holds at least one entry.
        values.push_back(value);
        // Private sequences, such as the one that hides the cursor, are read to their final byte
        // but change nothing.
        if (i >= bytes.size() || privateMode) return i;
        control(bytes[i], values);
        return i;
    }

    void control(char final, const std::vector<int>& values) {
        wrapPending_ = false;
        switch (final) {
            case 'H':
            case 'f':
                row_ = std::min(parameter(values, 0, 1), rows_);
                column_ = std::min(parameter(values, 1, 1), columns_);
                break;
            case 'r':
                top_ = parameter(values, 0, 1);
                // Without parameters the area becomes the whole screen again. Setting it also
                // sends the cursor home, as the terminal does.
                bottom_ = std::min(parameter(values, 1, rows_), rows_);
                row_ = 1;
                column_ = 1;
                break;
            case 'J':
                // 2 clears the whole screen; a missing parameter clears from the cursor to the
                // end. The cursor stays put in both cases.
                if (parameter(values, 0, 0) == 2) {
                    cells_.assign(cellCount(), " ");
                } else {
                    for (std::size_t c = index(row_, column_); c < cellCount(); ++c)
                        cells_[c] = " ";
                }
                break;
            case 'K':
                for (int column = column_; column <= columns_; ++column)
                    cells_[index(row_, column)] = " ";
                break;
            case 'A':
                row_ = std::max(row_ - parameter(values, 0, 1), 1);
                break;
            case 'B':
                row_ = std::min(row_ + parameter(values, 0, 1), rows_);
                break;
            case 'C':
                column_ = std::min(column_ + parameter(values, 0, 1), columns_);
                break;
            case 'D':
                column_ = std::max(column_ - parameter(values, 0, 1), 1);
                break;
            default:
                break;  // attributes and the rest: not kept
        }
    }

    int rows_, columns_;
    int top_ = 1, bottom_;
    int row_ = 1, column_ = 1;
    bool wrapPending_ = false;
    std::vector<std::string> cells_;
};

}  // namespace kestral::testsupport
