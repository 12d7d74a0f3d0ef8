#pragma once
// The bulletin as one self-contained HTML page: each screen an 80-column
// monospaced block in the BBS's colours.
#include <string>
#include <string_view>

#include "view/view_document.h"

namespace kestral::view {

// title names the page (the bulletin's file name); it is escaped.
std::string renderHtml(const ViewDocument& doc, std::string_view title);

// The page's title for a bulletin file: its name without the folders, which
// "/" or "\" may separate on every host (DISP\BULL5.BBS gives BULL5.BBS).
std::string_view titleOfFile(std::string_view fileName);

}  // namespace kestral::view
