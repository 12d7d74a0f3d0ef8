/*
 * Gathers the lines and findings of a configuration test and prints them. Callers append to a
 * CheckReport in the order the text is to appear; addFinding drops repeats and, past a limit,
 * turns further findings of one like into a count held by the last one listed. countOf includes
 * those counts, so the closing line stays right however many were left out. Printing goes through
 * put, which names control bytes and writes each line whole.
 */
#include "driver/check/check_report.h"

#include <array>
#include <utility>

#include "console/whole_line.h"

namespace kestral::driver {

namespace {

std::string counted(int n, const char* noun) {
    // 1 gives "1 problem"; 0 and 2 give "0 problems" and "2 problems".
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

void put(std::FILE* out, const std::string& text) {
    console::writeWholeLine(out, {}, shownSafely(text));
}

Finding* lastLike(CheckReport& report, FindingKind kind, std::string_view like,
                  std::size_t& listed) {
    // The last match is returned because the number of unlisted ones is printed right after it;
    // listed leaves out what more holds.
    Finding* last = nullptr;
    listed = 0;
    for (Finding& finding : report.findings) {
        if (finding.kind != kind || finding.like != like) continue;
        ++listed;
        last = &finding;
    }
    return last;
}

void printFindings(const CheckReport& report, std::FILE* out) {
    for (const Finding& finding : report.findings) {
        std::string line =
            (finding.kind == FindingKind::Problem ? "problem: " : "warning: ") + finding.text;
        if (!finding.fix.empty()) line += "; fix: " + finding.fix;
        put(out, line);
        if (finding.more > 0) put(out, "... and " + std::to_string(finding.more) + " more like it");
    }
    put(out, "kestral: " + closingLine(countOf(report, FindingKind::Problem),
                                       countOf(report, FindingKind::Warning)));
    std::fflush(out);
}

}  // namespace

void addSection(CheckReport& report, const std::string& title) {
    // An empty line parts the sections; a title that opens the report gets none before it.
    if (!report.lines.empty()) report.lines.emplace_back();
    report.lines.push_back(title);
}

void addLine(CheckReport& report, const std::string& text) {
    report.lines.push_back("  " + text);
}

void addFinding(CheckReport& report, FindingKind kind, std::string text, std::string fix,
                std::string_view like) {
    // Kind and text decide what is a repeat; a differing fix is ignored and the first one stays.
    for (const Finding& finding : report.findings)
        if (finding.kind == kind && finding.text == text) return;
    if (!like.empty()) {
        std::size_t listed = 0;
        if (Finding* last = lastLike(report, kind, like, listed);
            last != nullptr && listed >= kFindingsShown) {
            // With 20 of one like listed, the 21st only raises more of the 20th to 1, and its own
            // text is dropped.
            ++last->more;
            return;
        }
    }
    report.findings.push_back({kind, std::move(text), std::move(fix), std::string(like), 0});
}

void addUnlisted(CheckReport& report, FindingKind kind, std::string_view like, std::size_t count) {
    std::size_t listed = 0;
    // Call it after the findings themselves: with none of that like listed, the count is dropped.
    if (Finding* last = lastLike(report, kind, like, listed)) last->more += count;
}

int countOf(const CheckReport& report, FindingKind kind) {
    std::size_t n = 0;
    // A finding whose more is 5 counts as 6.
    for (const Finding& finding : report.findings)
        if (finding.kind == kind) n += 1 + finding.more;
    return static_cast<int>(n);
}

bool hasProblemStarting(const CheckReport& report, std::string_view start) {
    for (const Finding& finding : report.findings)
        if (finding.kind == FindingKind::Problem && finding.text.starts_with(start)) return true;
    return false;
}

std::string closingLine(int problems, int warnings) {
    std::string text = problems == 0 ? "configuration test is successful"
                                     : "configuration test found " + counted(problems, "problem");
    if (warnings > 0) text += ", " + counted(warnings, "warning");
    return text;
}

std::string shownSafely(std::string_view text) {
    static constexpr std::array<const char*, 32> kNames = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0 to 31 index kNames directly, so 27 becomes <ESC>; bytes above 127 pass
        // unchanged, which keeps UTF-8 and code page letters whole.
        if (byte < kNames.size())
            shown += "<" + std::string(kNames[byte]) + ">";
        else if (byte == 127)
            shown += "<DEL>";
        else
            shown += c;
    }
    return shown;
}

void printReport(const CheckReport& report, std::FILE* out, std::FILE* verdict) {
    for (const std::string& line : report.lines) put(out, line);
    if (!report.findings.empty()) put(out, "");
    printFindings(report, out);
    if (verdict != nullptr) printFindings(report, verdict);
}

std::string bothForms(const std::string& dosName, const std::string& hostName) {
    if (hostName.empty()) return dosName;
    return dosName + " (" + hostName + ")";
}

}  // namespace kestral::driver
