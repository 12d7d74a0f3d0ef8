/*
 * Collects report lines and findings separately and prints them together at the end. Findings may
 * therefore be added at any point between sections: printReport puts them after all the lines, in
 * the order added, and counts them by kind for the closing line.
 */
#include "driver/check_report.h"

#include <utility>

namespace kestral::driver {

namespace {

std::string counted(int n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

void put(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}

}  // namespace

void addSection(CheckReport& report, const std::string& title) {
    // The blank line goes between sections, so the first one starts the report without it.
    if (!report.lines.empty()) report.lines.emplace_back();
    report.lines.push_back(title);
}

void addLine(CheckReport& report, const std::string& text) {
    report.lines.push_back("  " + text);
}

void addFinding(CheckReport& report, FindingKind kind, std::string text) {
    report.findings.push_back({kind, std::move(text)});
}

int countOf(const CheckReport& report, FindingKind kind) {
    int n = 0;
    for (const Finding& finding : report.findings)
        if (finding.kind == kind) ++n;
    return n;
}

std::string closingLine(int problems, int warnings) {
    // Only problems decide the verdict: 0 problems and 2 warnings still read as successful,
    // followed by ", 2 warnings".
    std::string text = problems == 0 ? "configuration test is successful"
                                     : "configuration test found " + counted(problems, "problem");
    if (warnings > 0) text += ", " + counted(warnings, "warning");
    return text;
}

void printReport(const CheckReport& report, std::FILE* out) {
    for (const std::string& line : report.lines) put(out, line);
    // Without findings this blank line is left out, and the closing line follows the last section
    // directly.
    if (!report.findings.empty()) put(out, "");
    for (const Finding& finding : report.findings)
        put(out, (finding.kind == FindingKind::Problem ? "problem: " : "warning: ") + finding.text);
    put(out, "kestral: " + closingLine(countOf(report, FindingKind::Problem),
                                       countOf(report, FindingKind::Warning)));
    std::fflush(out);
}

std::string bothForms(const std::string& dosName, const std::string& hostName) {
    if (hostName.empty()) return dosName;
    return dosName + " (" + hostName + ")";
}

}  // namespace kestral::driver
