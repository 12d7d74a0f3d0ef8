// make-demo-data: writes the Wildcat! package's MAKEWILD.DAT and CONFDESC.DAT
// for a demonstration or test BBS from a small text description.
//
//   make-demo-data DESCRIPTION FOLDER
//
// The description holds one setting a line ("#" starts a note):
//   version 4.10              the version text; "4..." gives the version 4 layout,
//                             anything else the version 3 layout
//   bbsname Kestral Point BBS at most 30 characters
//   max-conference 47         the highest conference number
//   file-areas 12             the number of file areas
//   conference 5 Modem Talk   a conference name, at most 25 characters
//
// MAKEWILD.DAT: laid out as bbsdata/makewild_layout.h says.
//
// CONFDESC.DAT: one record per conference, 0 to the highest number, each
// beginning with its name as a counted text; 600 bytes a record in version 3,
// INT((file areas - 1) / 8) + 729 in version 4.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bbsdata/makewild_layout.h"

namespace {

// Filled by readDescription, which checks the lengths and ranges that the byte builders below rely
// on.
struct Description {
    std::string versionText = "4.10";
    std::string bbsName;
    // Zero means not set: readDescription refuses anything below 1, and the same holds for
    // fileAreas.
    long maxConference = 0;
    long fileAreas = 0;
    // Keyed by conference number, so a number given twice keeps its last name. Numbers without an
    // entry get an empty record.
    std::map<long, std::string> names;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "make-demo-data: " << message << "\n";
    std::exit(1);
}

// Removing "\r" matters because the description is opened in binary mode, where a CR LF file
// leaves it at the end of each line.
std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

long numberOf(const std::string& text, const std::string& where) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on "x" and is
    // refused. Empty text leaves end on the terminator and would pass as 0, hence the separate
    // test.
    if (text.empty() || *end != '\0') fail(where + ": not a number: " + text);
    return value;
}

// Settings may come in any order, and a repeated one replaces the earlier value. Errors within a
// line are reported with file and line number; checks that need the whole description wait until
// the loop is done.
Description readDescription(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) fail("cannot read " + fileName);
    Description d;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string where = fileName + ":" + std::to_string(lineNumber);
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        std::size_t blank = line.find(' ');
        std::string key = line.substr(0, blank);
        std::string value = blank == std::string::npos ? "" : trimmed(line.substr(blank + 1));
        if (key == "version") {
            d.versionText = value;
        } else if (key == "bbsname") {
            d.bbsName = value;
        } else if (key == "max-conference") {
            d.maxConference = numberOf(value, where);
        } else if (key == "file-areas") {
            d.fileAreas = numberOf(value, where);
        } else if (key == "conference") {
            // "conference 5 Modem Talk" arrives here as "5 Modem Talk": the gap is at 1, the
            // number is 5 and the rest, blanks included, is the name. Without a gap the name is
            // empty.
            std::size_t gap = value.find(' ');
            long number = numberOf(value.substr(0, gap), where);
            std::string name = gap == std::string::npos ? "" : value.substr(gap + 1);
            if (name.size() > 25) fail(where + ": a conference name has at most 25 characters");
            d.names[number] = name;
        } else {
            fail(where + ": unknown setting " + key);
        }
    }
    if (d.versionText.size() > 5) fail("the version text has at most 5 characters");
    if (d.bbsName.size() > 30) fail("the BBS name has at most 30 characters");
    if (d.maxConference < 1 || d.fileAreas < 1) fail("max-conference and file-areas must be set");
    // Checked only now because max-conference may follow the conference lines. confdescBytes turns
    // each number into an offset in a buffer sized from maxConference, so one out of range would
    // fall outside it.
    for (const auto& [number, name] : d.names)
        if (number < 0 || number > d.maxConference)
            fail("conference " + std::to_string(number) + " is above max-conference");
    return d;
}

// Writes a length byte and then the text, without a terminator: "4.10" becomes 4 followed by its
// four characters. As many bytes are replaced as are put in, so later offsets stay put. The caller
// must have checked that the text fits its field.
void putCounted(std::string& bytes, std::size_t offset, const std::string& text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
}

// Low byte first: 300 is 0x012C and is stored as 2C 01.
void putWord(std::string& bytes, std::size_t offset, long value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string makewildBytes(const Description& d, bool version4) {
    // Zero-filled, so fields not set below read as zero or as empty texts.
    std::string bytes(1536, '\0');
    const kestral::bbsdata::MakewildLayout& layout =
        kestral::bbsdata::makewildLayout(version4 ? 4 : 3);
    // The version text has one offset for both layouts; the other fields take theirs from the
    // layout chosen.
    putCounted(bytes, kestral::bbsdata::kMakewildVersionAt, d.versionText);
    putCounted(bytes, layout.bbsName, d.bbsName);
    putWord(bytes, layout.maxFileAreas, d.fileAreas);
    putWord(bytes, layout.maxConference, d.maxConference);
    return bytes;
}

std::string confdescBytes(const Description& d, bool version4) {
    // Whole-number division: 8 file areas give 7 / 8 + 729 = 729 bytes, while 9 to 16 give 730.
    std::size_t record = version4 ? static_cast<std::size_t>((d.fileAreas - 1) / 8 + 729) : 600;
    // Conference 0 has a record too, so a highest number of 47 makes 48 records. With 730-byte
    // records, conference 5 starts at 3650.
    std::size_t count = static_cast<std::size_t>(d.maxConference) + 1;
    std::string bytes(count * record, '\0');
    for (const auto& [number, name] : d.names)
        putCounted(bytes, static_cast<std::size_t>(number) * record, name);
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would otherwise go unnoticed. A failed open is caught by the same test.
    out.close();
    if (!out) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << "Usage: make-demo-data DESCRIPTION FOLDER\n"
                     "Writes FOLDER/MAKEWILD.DAT and FOLDER/CONFDESC.DAT from a description\n"
                     "(version, bbsname, max-conference, file-areas, conference N NAME).\n";
        return 0;
    }
    if (argc != 3) fail("usage: make-demo-data DESCRIPTION FOLDER");
    // The description is read and checked in full before anything is written, so a bad one leaves
    // the folder as it was.
    Description d = readDescription(argv[1]);
    // "4.10" selects version 4; "3.90" or an empty text selects version 3. Both files get the same
    // answer, so their layouts agree.
    bool version4 = !d.versionText.empty() && d.versionText[0] == '4';
    std::string folder = argv[2];
    writeFile(folder + "/MAKEWILD.DAT", makewildBytes(d, version4));
    writeFile(folder + "/CONFDESC.DAT", confdescBytes(d, version4));
    return 0;
}
