#pragma once
// The configuration test's report: sections of plain lines, then every
// problem and warning, then the closing line.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kestral::driver {

enum class FindingKind {
    Problem,  // the run would stop on it, or write where it must not
    Warning,  // the run passes over it, but the sysop should know
};

struct Finding {
    FindingKind kind;
    std::string text;      // names its file in DOS and host form
    std::string fix;       // what to do, in a sysop's words; empty when the cause is not clear
    std::string like;      // findings alike share it ("ignored line"); empty for one of its own
    std::size_t more = 0;  // findings like it not listed, counted after it
};

// The findings of one like that are listed; the rest are counted.
inline constexpr std::size_t kFindingsShown = 20;

struct CheckReport {
    std::vector<std::string> lines;
    std::vector<Finding> findings;
};

void addSection(CheckReport& report, const std::string& title);
void addLine(CheckReport& report, const std::string& text);  // indented under its section
// A finding already listed word for word is not listed again; past
// kFindingsShown findings of one like, a finding is only counted.
void addFinding(CheckReport& report, FindingKind kind, std::string text, std::string fix = {},
                std::string_view like = {});
// Findings of a like counted without their text (those a reader passed over).
void addUnlisted(CheckReport& report, FindingKind kind, std::string_view like, std::size_t count);
int countOf(const CheckReport& report, FindingKind kind);
bool hasProblemStarting(const CheckReport& report, std::string_view start);

// "configuration test is successful", "configuration test is successful, 1
// warning", "configuration test found 2 problems, 1 warning".
std::string closingLine(int problems, int warnings);

// A line as the report prints it: a control byte is written as its name in
// angle brackets (<NUL>, <ESC>, <LF>), so that no byte of a file name or a
// configuration line can move the cursor or split the line.
std::string shownSafely(std::string_view text);

// Every line of the report, the findings and the closing line, on out; the
// findings and the closing line also on verdict when it is given, so that
// a job that discards the report still hears the verdict.
void printReport(const CheckReport& report, std::FILE* out, std::FILE* verdict);

// A DOS name followed by its host name in brackets (when it has one).
std::string bothForms(const std::string& dosName, const std::string& hostName);

}  // namespace kestral::driver
