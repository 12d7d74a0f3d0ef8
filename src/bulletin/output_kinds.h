#pragma once
// The kinds of output line, each described once: its key, the shortest line
// its writer takes, and the writer of its body. The configuration reader, the
// "output is an input" check and the writing phase all go by this table; the
// bulletins share one skeleton (request, file, RIP header, clear, body,
// closing codes, the file put in place); a data file is its body alone, put
// in place the same way.
#include <optional>
#include <span>
#include <string_view>

#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"
#include "shared/configuration.h"

namespace kestral::bulletin {

// The body of one output: everything between the clear-screen line and the
// closing codes.
using BodyWriter = void (*)(const BulletinSources&, const OutputRequest&, platform::OutputFile&);

// What an output is: a bulletin a caller sees (RIP header, clear-screen line,
// closing codes around its body), or a data file that is its body alone.
enum class OutputForm { Bulletin, Data };

struct OutputKind {
    std::string_view key;   // "BULLETIN=", with its "="
    std::string_view name;  // "summary", "hello", "Tomcat", "wcMAIL", "trend", "JSON", "history"
    std::size_t minimumLength;  // a shorter line is skipped, silently
    BodyWriter body;
    OutputForm form = OutputForm::Bulletin;
};

// The key of the traffic summary, whose file name also gives the bulletin number.
inline constexpr std::string_view kTrafficSummaryKey = "BULLETIN=";

std::span<const OutputKind> outputKinds();

// The kind an upper-cased output line begins with; nullptr for none.
const OutputKind* outputKindOf(std::string_view line);

// What an upper-cased output line asks for; nullopt when it has no kind or is
// too short for its writer.
std::optional<OutputRequest> outputRequestOf(std::string_view line);

// Writes the output an upper-cased line asks for, complete, into the batch,
// which puts the night's outputs in place together; a line of no kind, or
// too short, writes nothing.
void writeOutput(const BulletinSources& sources, const OutputSpec& line,
                 platform::OutputBatch& batch);
// The same for one output alone, put in place at once.
void writeOutput(const BulletinSources& sources, const OutputSpec& line);

}  // namespace kestral::bulletin
