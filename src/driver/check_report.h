#pragma once
// The configuration test's report: sections of plain lines, then every
// problem and warning, then the closing line.
#include <cstdio>
#include <string>
#include <vector>

namespace kestral::driver {

enum class FindingKind {
    Problem,  // the run would stop on it, or write where it must not
    Warning,  // the run passes over it, but the sysop should know
};

struct Finding {
    FindingKind kind;
    std::string text;  // names its file in DOS and host form
};

struct CheckReport {
    std::vector<std::string> lines;
    std::vector<Finding> findings;
};

void addSection(CheckReport& report, const std::string& title);
void addLine(CheckReport& report, const std::string& text);  // indented under its section
void addFinding(CheckReport& report, FindingKind kind, std::string text);
int countOf(const CheckReport& report, FindingKind kind);

// "configuration test is successful", "configuration test is successful, 1
// warning", "configuration test found 2 problems, 1 warning".
std::string closingLine(int problems, int warnings);

// Every line of the report, the findings and the closing line, on out.
void printReport(const CheckReport& report, std::FILE* out);

// A DOS name followed by its host name in brackets (when it has one).
std::string bothForms(const std::string& dosName, const std::string& hostName);

}  // namespace kestral::driver
