/*
 * Builds the page in one string, from the head with its style sheet to a closing note on skipped
 * RIP lines. Each screen becomes a preformatted block and each run in it a span; both take their
 * colours from class names that colourClasses makes and styleSheet defines. The title and the text
 * of the runs go in through appendEscaped.
 */
#include "view/html_output.h"

#include "view/html_escape.h"

namespace kestral::view {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Attribute 0x1F gives "b1 fF": the background digit after b, the foreground digit after f.
std::string colourClasses(Attribute a) {
    std::string classes = "b";
    classes += kHexDigits[backgroundOf(a)];
    classes += " f";
    classes += kHexDigits[foregroundOf(a)];
    return classes;
}

std::string styleSheet() {
    std::string css =
        "body{margin:0;padding:16px;background:#202020;color:#C0C0C0;"
        "font-family:sans-serif}\n"
        ".caption{margin:0 0 8px 0;font-size:14px}\n"
        ".screen{box-sizing:content-box;width:80ch;min-height:calc(25 * 1.2em);margin:0 0 24px 0;"
        "padding:4px 8px;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\","
        "monospace;font-size:15px;line-height:1.2;white-space:pre;overflow:hidden}\n";
    // One background and one foreground rule for each palette colour, so every class colourClasses
    // can name is defined; a change to the naming must be made in both.
    for (int c = 0; c < 16; ++c) {
        css += ".b";
        css += kHexDigits[c];
        css += "{background-color:";
        css += htmlColour(c);
        css += "}.f";
        css += kHexDigits[c];
        css += "{color:";
        css += htmlColour(c);
        css += "}\n";
    }
    return css;
}

}  // namespace

std::string renderHtml(const ViewDocument& doc, std::string_view title) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendEscaped(out, title);
    out += "</title>\n<style>\n" + styleSheet() + "</style>\n</head>\n<body>\n";
    out += "<p class=\"caption\">";
    appendEscaped(out, title);
    out += "</p>\n";
    for (const Screen& screen : doc.screens) {
        // The line end right after <pre> is dropped by the browser, so that
        // an empty first line of the screen survives.
        out += "<pre class=\"screen " + colourClasses(screen.clearAttribute) + "\">\n";
        bool first = true;
        for (const ScreenLine& line : screen.lines) {
            // Written before each line but the first, so that an empty line between others still
            // takes its row.
            if (!first) out += '\n';
            first = false;
            for (const Run& run : line.runs) {
                out += "<span class=\"" + colourClasses(run.attribute);
                if (run.kind == RunKind::Prompt) out += " prompt";
                out += "\">";
                appendEscaped(out, run.text);
                out += "</span>";
            }
        }
        out += "</pre>\n";
    }
    if (doc.ripLines > 0) {
        out += "<p class=\"caption\">" + std::to_string(doc.ripLines) + " RIP graphics line" +
               (doc.ripLines == 1 ? "" : "s") + " not shown.</p>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

// The result is a view into fileName and lives no longer than that text. Without a separator the
// whole name comes back; a name ending in one gives an empty title.
std::string_view titleOfFile(std::string_view fileName) {
    const std::size_t separator = fileName.find_last_of("/\\");
    return separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
}

}  // namespace kestral::view
