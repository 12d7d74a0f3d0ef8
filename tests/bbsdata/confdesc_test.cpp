/*
 * Checks two ways of reading conference names from CONFDESC.DAT: conferenceName looks up one
 * record and keeps the file open in a ConfdescState between calls, while loadConferenceNames fills
 * a whole table in one call. The tests of these readers build the file's bytes with record, let
 * Home put them in a folder mapped as drive C, and compare the names, the handle or the RunStop
 * thrown. The two readers treat a NUL in a name, a cut record and a missing file differently, and
 * the expected values pin down each side.
 */
#include "bbsdata/confdesc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/run_stop.h"
#include "support/tmpfs.h"

namespace kestral::bbsdata {
namespace {

namespace fs = std::filesystem;

// One CONFDESC.DAT record: the length byte, the characters, then filler up to size.
std::string record(std::size_t size, int lengthByte, const std::string& chars) {
    // The filler is a visible letter, so a reader that takes bytes past the name's length returns
    // x's and fails the comparison.
    std::string r(size, 'x');
    r[0] = static_cast<char>(lengthByte);
    // Overwrites as many bytes as chars has, so the record keeps its size as long as chars fits
    // behind the length byte. The length byte is given apart from chars so that the two can
    // disagree, as in a length of 10 over "SHORT".
    r.replace(1, chars.size(), chars);
    return r;
}

constexpr const char* kFileName = "C:\\CONFDESC.DAT";

// A BBS home folder of its own, mapped as drive C, holding CONFDESC.DAT.
struct Home {
    fs::path dir;
    platform::HostState host;
    MakewildInfo makewild;
    // The lookups' state, carried from one conferenceName call to the next; the destructor closes
    // it.
    ConfdescState file;

    // The folder is named after the process and the running test, so test processes side by side
    // do not meet. Two Homes in one test get the same folder, and the second empties it: one has
    // to be gone before the next is made.
    explicit Home(const std::string& bytes, int version = 3, int fileAreas = 8, int maxConf = 10) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("confdesc_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Drives count from A as 0, so index 2 is drive C, the drive in kFileName.
        host.drives.hostRoot[2] = dir.string();
        makewild.packageVersion = version;
        makewild.maxFileAreas = fileAreas;
        makewild.maxConference = maxConf;
        // makewild has to be filled in before this call, which takes it as an argument.
        file = confdescFile(kFileName, makewild);
        write(bytes);
    }
    ~Home() {
        // Closed before the folder is removed. The removal takes an error_code so that a failure
        // there does not throw out of the destructor.
        closeConferenceFile(file, host);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void write(const std::string& bytes) const {
        // Opening the stream cuts an existing file to nothing and writes into the same file; the
        // temporary stream is closed at the end of the statement, so the bytes are there for the
        // next read.
        std::ofstream(dir / "CONFDESC.DAT", std::ios::binary) << bytes;
    }
};

// Version 3 records are 600 bytes whatever the file areas. Version 4 records are 728 bytes plus
// one for each 8 file areas begun: 8 areas give 729, 9 give 730, and 100 need 13 more, which gives
// 741.
TEST(ConferenceRecordSize, ByPackageVersionAndFileAreas) {
    struct Case {
        int version, fileAreas, size;
    } cases[] = {
        {3, 1, 600}, {3, 500, 600}, {4, 0, 728},  {4, 1, 729},   {4, 8, 729},
        {4, 9, 730}, {4, 16, 730},  {4, 17, 731}, {4, 100, 741},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conferenceRecordSize(c.version, c.fileAreas), c.size)
            << "version " << c.version << ", " << c.fileAreas << " file areas";
}

TEST(ConferenceName, ReadsEachRecordOfBothLayouts) {
    struct Layout {
        int version, fileAreas;
    } layouts[] = {{3, 8}, {4, 9}, {4, 100}};
    for (const auto& layout : layouts) {
        const std::size_t size =
            static_cast<std::size_t>(conferenceRecordSize(layout.version, layout.fileAreas));
        // A name of 25 characters is the longest accepted; a length byte of 26 gives an empty
        // name. The NUL inside record 3 needs the constructor with a count, as a plain literal
        // would end at "GEN". Record 5 keeps its length byte and "SHORT" only, so 5 of its 10
        // characters are missing.
        std::string file = record(size, 4, "MAIN") +                      // 0
                           record(size, 25, std::string(25, 'A')) +       // 1
                           record(size, 26, std::string(26, 'B')) +       // 2
                           record(size, 7, std::string("GEN\0RAL", 7)) +  // 3
                           record(size, 0, "") +                          // 4
                           record(size, 10, "SHORT").substr(0, 6);        // 5, cut short
        Home home(file, layout.version, layout.fileAreas);
        struct Case {
            int conference;
            std::string name;
        } cases[] = {
            {3, std::string("GEN\0RAL", 7)},
            {1, std::string(25, 'A')},
            {2, ""},
            {0, "MAIN"},
            {5, "SHORT     "},  // the missing bytes read as blanks
            {4, ""},
            {6, ""},  // wholly beyond the end, after a record with a name
            {1, std::string(25, 'A')},
            {9, ""},
            {200, ""},  // beyond the end by more than one read brings in
        };
        // One Home serves all the lookups, which jump forwards and backwards, so a name left over
        // from an earlier lookup would show up in a later one.
        for (const auto& c : cases)
            EXPECT_EQ(conferenceName(home.file, home.host, c.conference), c.name)
                << "record size " << size << ", conference " << c.conference;
        // Several lookups gave an empty name, but the first one found a name.
        EXPECT_FALSE(home.file.uninitialised);
    }
}

// The summary's lookups in rising order over a file many read windows long,
// ending in a cut record, give what one read per record gives.
TEST(ConferenceName, RisingLookupsOverAFileOfManyRecords) {
    // 40 file areas make 728 + 5 = 733 bytes, which does not divide 64 KiB, so records lie across
    // the edges of the reads.
    const std::size_t size = static_cast<std::size_t>(conferenceRecordSize(4, 40));
    const int count = 300;  // about three and a half 64 KiB reads
    // Adding 100 and dropping the first digit keeps two digits: 7 gives "107" and then "CONF07".
    // The names are thus 6 characters long, as the length byte says, and repeat every 100 records.
    auto nameOf = [](int n) { return "CONF" + std::to_string(100 + n % 100).substr(1); };
    std::string file;
    for (int n = 0; n < count; ++n) file += record(size, 6, nameOf(n));
    file += record(size, 4, "LAST").substr(0, 3);  // record 300 cut after "LA"
    Home home(file, 4, 40, 400);
    for (int n = 0; n < count; ++n)
        ASSERT_EQ(conferenceName(home.file, home.host, n), nameOf(n)) << n;
    // The length byte asks for 4 characters and the file holds 2, so two blanks fill the name.
    EXPECT_EQ(conferenceName(home.file, home.host, count), "LA  ");
    EXPECT_EQ(conferenceName(home.file, home.host, count + 1), "");
    EXPECT_EQ(conferenceName(home.file, home.host, 89), "CONF89");  // back again: read anew
}

TEST(ConferenceName, EmptyFirstRecordMeansUninitialisedOnlyWhenLookedUpFirst) {
    const std::string file = record(600, 0, "") + record(600, 5, "FIRST") + std::string(600, 0) +
                             std::string(600, 0) + std::string(600, 0) + record(600, 4, "FIVE");
    {
        Home home(file);
        // Record 0 has length 0 and is the first one looked up, which sets the flag although
        // record 1 has a name.
        EXPECT_EQ(conferenceName(home.file, home.host, 0), "");
        EXPECT_TRUE(home.file.uninitialised);
    }
    {
        Home home(file);
        // After one lookup that found a name, the same empty record 0 is just a conference without
        // a name and the flag stays false.
        EXPECT_EQ(conferenceName(home.file, home.host, 5), "FIVE");
        EXPECT_EQ(conferenceName(home.file, home.host, 0), "");
        EXPECT_EQ(conferenceName(home.file, home.host, 1), "FIRST");
        EXPECT_FALSE(home.file.uninitialised);
    }
}

TEST(ConferenceName, FileStaysOpenUntilClosed) {
    Home home(record(600, 3, "ONE") + record(600, 3, "TWO"));
    EXPECT_EQ(conferenceName(home.file, home.host, 1), "TWO");
    EXPECT_NE(home.file.handle, 0);
    home.write(record(600, 5, "OTHER") + record(600, 5, "THREE"));  // same file, rewritten in place
    // The same conference again, through the handle still open: the new name shows that the lookup
    // does not answer from bytes kept before the rewrite.
    EXPECT_EQ(conferenceName(home.file, home.host, 1), "THREE");
    closeConferenceFile(home.file, home.host);
    EXPECT_EQ(home.file.handle, 0);
    closeConferenceFile(home.file, home.host);  // a second close is harmless
}

TEST(ConferenceName, MissingFileEndsTheRunWithAFileError) {
    Home home("", 3);
    // Home has written an empty file; removing it leaves the folder and the drive mapping in
    // place, so the file alone is missing.
    std::filesystem::remove(home.dir / "CONFDESC.DAT");
    try {
        conferenceName(home.file, home.host, 1);
        FAIL() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::FileErrorReport);
        EXPECT_EQ(home.host.ecode, platform::ECode::FileNotFound);
        EXPECT_EQ(stop.message, "ERROR reading CONFDESC.DAT");
    }
}

TEST(ConferenceName, BothReadersWorkOnAReadOnlyFileSystem) {
    Home home("", 3, 8, 3);
    // The mount covers the folder and hides the empty file Home wrote, so the records are written
    // after it, and before the file system turns read-only. From then on an open for writing fails
    // even for root.
    testsupport::ScopedTmpfs mount(home.dir, "64k");
    if (!mount.mounted) GTEST_SKIP() << mount.why;
    home.write(record(600, 4, "MAIN") + record(600, 5, "LOCAL"));
    if (!mount.makeReadOnly()) GTEST_SKIP() << "cannot remount the tmpfs read-only";
    try {
        EXPECT_EQ(conferenceName(home.file, home.host, 1), "LOCAL");
        const ConferenceNames loaded = loadConferenceNames(home.host, kFileName, home.makewild);
        EXPECT_EQ(loaded.names[0], "MAIN");
        EXPECT_EQ(loaded.names[1], "LOCAL");
        // mount is declared after home and so destroyed before it. The file has to be closed by
        // then, as an open file keeps a file system busy.
        closeConferenceFile(home.file, home.host);
    } catch (const RunStop&) {
        ADD_FAILURE() << "stopped with ECode " << numberOf(home.host.ecode);
        home.file.handle = 0;  // the failed open left no handle
    }
}

// The table has one entry for each conference from 0 to the maximum, and highest is the last
// record stored, with or without a name: in the NUL case record 3 is too long and stays empty, yet
// highest is 3. An empty file gives 0, the same as a file with one record.
TEST(LoadConferenceNames, FillsTheTableFromWholeRecords) {
    struct Case {
        std::string what;
        std::string file;
        int version;
        int maxConference;
        std::vector<std::string> table;
        int highest;
    } cases[] = {
        {"1500 bytes: two whole records, the rest ignored",
         record(600, 4, "MAIN") + record(600, 5, "LOCAL") + record(300, 4, "LOST"),
         3,
         5,
         {"MAIN", "LOCAL", "", "", "", ""},
         1},
        {"a NUL cuts the name; NUL first gives an empty name",
         record(600, 10, std::string("GENERAL\0XY", 10)) + record(600, 3, std::string("\0AB", 3)) +
             record(600, 25, std::string(25, 'Z')) + record(600, 26, std::string(26, 'Y')),
         3,
         5,
         {"GENERAL", "", std::string(25, 'Z'), "", "", ""},
         3},
        {"records above the maximum conference are not stored",
         record(600, 1, "A") + record(600, 1, "B") + record(600, 1, "C") + record(600, 1, "D"),
         3,
         1,
         {"A", "B"},
         1},
        // 100 file areas: records of 741 bytes, as the lookups read them.
        {"version 4 reads records of the version 4 size",
         record(741, 4, "MAIN") + record(741, 3, "NET") + record(741, 5, "LOCAL") +
             record(600, 4, "LOST"),
         4,
         3,
         {"MAIN", "NET", "LOCAL", ""},
         2},
        {"an empty file stores nothing", "", 3, 2, {"", "", ""}, 0},
    };
    for (const auto& c : cases) {
        Home home(c.file, c.version, 100, c.maxConference);
        const ConferenceNames loaded = loadConferenceNames(home.host, kFileName, home.makewild);
        EXPECT_EQ(loaded.names, c.table) << c.what;
        EXPECT_EQ(loaded.highestStored, c.highest) << c.what;
        EXPECT_EQ(home.file.handle, 0) << c.what;
    }
}

// A file of many records is read in blocks of whole records: each name lands
// in its own entry across the blocks' edges, and the part of a record at the
// end is none.
TEST(LoadConferenceNames, ManyRecordsReadInBlocks) {
    constexpr int kRecords = 250;
    std::string file;
    // The maximum conference is kRecords + 10 and the table starts at 0, hence 261 entries; the
    // last 11 stay empty.
    std::vector<std::string> table(kRecords + 11);
    for (int i = 0; i < kRecords; ++i) {
        table[static_cast<std::size_t>(i)] = "CONF " + std::to_string(i);
        file += record(600, static_cast<int>(table[static_cast<std::size_t>(i)].size()),
                       table[static_cast<std::size_t>(i)]);
    }
    file += record(300, 4, "HALF");
    Home home(file, 3, 8, kRecords + 10);
    const ConferenceNames loaded = loadConferenceNames(home.host, kFileName, home.makewild);
    EXPECT_EQ(loaded.names, table);
    EXPECT_EQ(loaded.highestStored, kRecords - 1);
}

TEST(LoadConferenceNames, TheTableCoversEveryConferenceBeyondTheFile) {
    Home home(record(600, 1, "A") + record(600, 1, "B"), 3, 8, 10);
    const ConferenceNames loaded = loadConferenceNames(home.host, kFileName, home.makewild);
    EXPECT_EQ(loaded.names.size(), 11u);
    EXPECT_EQ(loaded.names[1], "B");
    EXPECT_EQ(loaded.highestStored, 1);
}

// The same missing file that gives the lookups a FileErrorReport stops the loader with a
// FatalConfiguration and a message of its own.
TEST(LoadConferenceNames, MissingFileIsAFatalConfigurationMessage) {
    Home home("", 3);
    std::filesystem::remove(home.dir / "CONFDESC.DAT");
    try {
        loadConferenceNames(home.host, kFileName, home.makewild);
        FAIL() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::FatalConfiguration);
        EXPECT_EQ(stop.message, "File: CONFDESC.DAT not in WC HOME directory, nothing done.");
    }
}

}  // namespace
}  // namespace kestral::bbsdata
