// kestral-view: a bulletin file as the BBS's caller sees it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line_texts.h"
#include "platform/dos/host_environment.h"
#include "platform/standard_streams.h"
#include "shared/version.h"
#include "view/decode_bulletin.h"
#include "view/html_output.h"
#include "view/terminal_output.h"
#include "view/trend_page.h"
#include "view/view_options.h"

namespace {

// kCannotRead also stands for output that cannot be written.
enum ViewExit { kShown = 0, kBadCommandLine = 1, kCannotRead = 2 };

// fread gives 0 both at the end and on an error, so ferror is what tells a whole file from a
// broken read; on false, bytes may hold the part read so far.
bool readWhole(std::FILE* in, std::string& bytes) {
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    return !std::ferror(in);
}

// A page's title: the file's name without its folders, as UTF-8.
std::string pageTitle(const std::string& file) {
    // titleOfFile gives a view into file, so it is copied into a string for the conversion.
    return kestral::platform::argumentAsUtf8(std::string(kestral::view::titleOfFile(file)));
}

// The trend page of a history, read as a stream: a history of years is
// never held whole.
int drawTrendPage(const kestral::view::ViewOptions& options) {
    using namespace kestral::view;
    const bool fromStdin = options.file == "-";
    std::ifstream file;
    if (!fromStdin) {
        // Binary, so line ends arrive untranslated; renderTrendPage takes off a CR itself.
        file.open(options.file, std::ios::binary);
        if (!file) {
            std::cerr << "kestral-view: " << options.file << ": " << std::strerror(errno) << "\n";
            return kCannotRead;
        }
    }
    std::istream& in = fromStdin ? std::cin : file;
    TrendPageResult page =
        renderTrendPage(in, fromStdin ? "standard input" : pageTitle(options.file), options.days);
    // The reading loop stops at the end of the data and at a read error alike. bad() tells the
    // error, and is checked before anything is written, so that a history cut short gives no page.
    if (in.bad()) {
        std::cerr << "kestral-view: " << options.file << ": cannot be read\n";
        return kCannotRead;
    }
    // Damaged lines bring a warning on standard error but no failure: the page is still written
    // and the exit code is not changed by them.
    if (page.damagedLines > 0)
        std::cerr << "kestral-view: " << options.file << ": " << page.damagedLines
                  << (page.damagedLines == 1 ? " line cannot be read; it is"
                                             : " lines cannot be read; they are")
                  << " left out of the page\n";
    if (!kestral::platform::writeStyledOutput(page.html)) {
        std::cerr << "kestral-view: cannot write the output: " << std::strerror(errno) << "\n";
        return kCannotRead;
    }
    return kShown;
}

}  // namespace

int main(int argc, char** argv) {
    // Done before the first read or write on the standard streams.
    kestral::platform::passStandardStreamsAsBytes();
    using namespace kestral::view;
    std::vector<std::string> args = kestral::platform::commandArguments(argc, argv);
    ViewArguments parsed = parseViewArguments(args);
    switch (parsed.command) {
        case ViewCommand::Help:
            std::cout << viewHelpText();
            // Buffered text may fail to go out only at the flush, so its outcome decides the exit
            // code.
            return std::cout.flush() ? kShown : kCannotRead;
        case ViewCommand::Version:
            std::cout << "kestral-view " << kestral::kVersionText << "\n";
            return std::cout.flush() ? kShown : kCannotRead;
        case ViewCommand::UsageError:
            std::cerr << "kestral-view: " << parsed.error << "\n"
                      << "Try 'kestral-view --help' for more information.\n";
            return kBadCommandLine;
        case ViewCommand::Show:
            break;
    }

    const ViewOptions& options = parsed.options;
    // Branches off before the file is opened here: drawTrendPage opens and reads its own input
    // line by line, while a bulletin is loaded whole.
    if (options.output == OutputKind::TrendPage) return drawTrendPage(options);
    std::string bytes;
    bool fromStdin = options.file == "-";
    std::FILE* in = fromStdin ? stdin : kestral::platform::openArgumentFile(options.file);
    if (in == nullptr) {
        std::cerr << "kestral-view: " << options.file << ": " << std::strerror(errno) << "\n";
        return kCannotRead;
    }
    bool readOk = readWhole(in, bytes);
    // Saved at once, since fclose may change errno before the message is written.
    int readErrno = errno;
    // Standard input was not opened here, so it is left open.
    if (!fromStdin) std::fclose(in);
    if (!readOk) {
        std::cerr << "kestral-view: " << options.file << ": " << std::strerror(readErrno) << "\n";
        return kCannotRead;
    }

    ViewDocument doc = decodeBulletin(bytes);
    std::string out;
    if (options.output == OutputKind::Html) {
        out = renderHtml(doc, fromStdin ? "standard input" : pageTitle(options.file));
    } else {
        // Only this output asks about the terminal and the environment's colour wish; the HTML
        // page carries its colours in its own style sheet.
        TerminalStyle style = chooseTerminalStyle(
            options, kestral::platform::isTerminal(kestral::platform::StandardStream::Output),
            kestral::platform::colourWishOfEnvironment());
        out = renderTerminal(doc, style);
    }
    if (!kestral::platform::writeStyledOutput(out)) {
        std::cerr << "kestral-view: cannot write the output: " << std::strerror(errno) << "\n";
        return kCannotRead;
    }
    return kShown;
}
