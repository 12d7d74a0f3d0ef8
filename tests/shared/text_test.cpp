#include "shared/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestral {
namespace {

struct PrefixCase {
    std::string directory;
    char currentDrive;
    std::string prefix;
};

TEST(DirectoryPrefix, GivesADriveRootedUpperCasePrefixEndingInOneBackslash) {
    const std::vector<PrefixCase> cases = {
        {"", 'C', "C:\\"},        // the root of the current drive
        {"WC", 'C', "C:\\WC\\"},  // a current directory as DOS reports it
        {"wc\\data", 'D', "D:\\WC\\DATA\\"},
        {"\\WC", 'E', "E:\\WC\\"},    // a leading "\" is not doubled
        {"c:\\wc", 'D', "C:\\WC\\"},  // a drive of its own is kept
        {"C:\\WC\\", 'C', "C:\\WC\\"},
        {"C:\\WC\\\\", 'C', "C:\\WC\\"},
        {"C:\\", 'D', "C:\\"},
        {"d:", 'C', "D:\\"},  // a bare drive (a PATH entry) is its root
        {"bbs", 'd', "D:\\BBS\\"},
        {"c:/cfg/", 'D', "C:\\CFG\\"},  // "/" separates as "\" does
        {"/WC", 'E', "E:\\WC\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directoryPrefix(c.directory, c.currentDrive), c.prefix)
            << '"' << c.directory << '"';
}

TEST(DirectoryPrefix, UpperCasesOnlyAsciiLetters) {
    // 0x84 is a-umlaut in code page 437; it stays as it is.
    EXPECT_EQ(directoryPrefix("C:\\b\x84r", 'C'), "C:\\B\x84R\\");
}

struct CountedCase {
    std::string record;
    std::size_t offset;
    std::size_t maxLength;
    std::string text;
};

TEST(CountedText, TakesTheLengthByteAndRefusesZeroOrTooLong) {
    const std::vector<CountedCase> cases = {
        {std::string("\x05HELLO world"), 0, 5, "HELLO"},
        {std::string("\x05HELLO"), 0, 30, "HELLO"},
        {std::string("\x06HELLO!"), 0, 5, ""},    // above the field's maximum
        {std::string("\x00HELLO", 6), 0, 5, ""},  // length 0
        {std::string("xx\x02OKyy"), 2, 5, "OK"},  // at an offset
        {std::string("\x02"), 5, 5, ""},          // offset beyond the record
    };
    for (const auto& c : cases)
        EXPECT_EQ(countedText(c.record, c.offset, c.maxLength), c.text) << c.offset;
}

TEST(UpperAscii, ChangesOnlyLettersAToZ) {
    EXPECT_EQ(upperAscii(std::string("kestral.cfg \x81\x94z")),
              std::string("KESTRAL.CFG \x81\x94Z"));
}

}  // namespace
}  // namespace kestral
