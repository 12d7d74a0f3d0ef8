#include "console/cp437_glyphs.h"

#include <array>

namespace kestral::console {

namespace {

// 0x00-0x1F and 0x7F: the glyphs the PC's character generator draws for them.
constexpr std::array<const char*, 32> kLowGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

constexpr std::array<const char*, 128> kHighGlyphs = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  //
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  //
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  //
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  //
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  //
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  //
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  //
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0"};

constexpr std::string_view kHighLookAlikes =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/=o..vn2# ";

}  // namespace

std::string_view unicodeGlyph(std::uint8_t ch) {
    if (ch < 0x20) return kLowGlyphs[ch];
    if (ch == 0x7F) return "⌂";
    if (ch >= 0x80) return kHighGlyphs[ch - 0x80u];
    static const std::array<char, 128> ascii = [] {
        std::array<char, 128> table{};
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>(i);
        return table;
    }();
    return std::string_view(&ascii[ch], 1);
}

char asciiLookAlike(std::uint8_t ch) {
    if (ch >= 0x80) return kHighLookAlikes[ch - 0x80u];
    if (ch == 0) return ' ';
    if (ch < 0x20 || ch == 0x7F) return '?';
    return static_cast<char>(ch);
}

}  // namespace kestral::console
