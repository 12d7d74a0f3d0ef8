// The conference list, the bulletin number and the hub checks of KESTRAL.CFG.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/configuration/bulletin_number.h"
#include "driver/configuration/conference_list.h"
#include "driver/configuration/configuration_fault.h"
#include "driver/configuration/configuration_reader.h"
#include "shared/run_stop.h"

namespace kestral::driver {
namespace {

// Looks at every number up to 32767, past the highest allowed conference 32760, so a number
// wrongly set above the limit shows up too. The result is in ascending order without repeats, and
// expected lists must be written the same way.
std::vector<int> members(const ConferenceSet& set) {
    std::vector<int> out;
    for (int n = 0; n <= 32767; ++n)
        if (contains(set, n)) out.push_back(n);
    return out;
}

// Both ends are included; a low above high gives an empty list.
std::vector<int> range(int low, int high) {
    std::vector<int> out;
    for (int n = low; n <= high; ++n) out.push_back(n);
    return out;
}

struct ListCase {
    std::string text;
    ListParse outcome;
    std::vector<int> conferences;
};

TEST(ParseConferenceList, ReadsNumbersAndRangesAndStopsAtTheFirstBadItem) {
    // 0 and 5, the 16 conferences from 30 to 45, and 100: 19 in all.
    std::vector<int> example = {0, 5};
    for (int n : range(30, 45)) example.push_back(n);
    example.push_back(100);

    // Two limits give two outcomes: 32761 still fits a 16-bit number but is above the last
    // conference, so it is a BadItem, while 40000 does not fit and is an Overflow. A range that
    // fails sets none of its conferences: "1-99999" leaves the set empty, without even 1.
    const std::vector<ListCase> cases = {
        {"0, 5, 30-45,100", ListParse::Complete, example},
        {"1-5, 9", ListParse::Complete, {1, 2, 3, 4, 5, 9}},
        {"1 0, 2 0-2 2", ListParse::Complete, {10, 20, 21, 22}},  // blanks anywhere
        {",,7,", ListParse::Complete, {0, 7}},  // an empty item between commas is conference 0
        {"7,", ListParse::Complete, {7}},
        {"", ListParse::Complete, {}},
        {"ABC", ListParse::Complete, {0}},
        {"2.5,3.5", ListParse::Complete, {2, 4}},  // halves to the even neighbour
        {"32760", ListParse::Complete, {32760}},
        {"32758-32760", ListParse::Complete, {32758, 32759, 32760}},
        {"4-4", ListParse::Complete, {4}},
        {"1-2-3", ListParse::Complete, {1, 2}},  // the high bound is read up to where it stops
        {"5-1", ListParse::BadItem, {}},
        {"-5", ListParse::BadItem, {}},
        {"5-", ListParse::BadItem, {}},
        {"32761", ListParse::BadItem, {}},
        {"1,32761,3", ListParse::BadItem, {1}},
        {"3,9-2,12", ListParse::BadItem, {3}},  // conferences before the bad item stay
        {"2,40000", ListParse::Overflow, {2}},  // too large for a 16-bit number
        {"1-99999", ListParse::Overflow, {}},
    };
    for (const auto& c : cases) {
        ConferenceList list = parseConferenceList(c.text);
        EXPECT_EQ(list.outcome, c.outcome) << '"' << c.text << '"';
        // The set is compared whatever the outcome, because conferences read before a failure
        // remain in it.
        EXPECT_EQ(members(list.set), c.conferences) << '"' << c.text << '"';
    }
}

TEST(ParseConferenceList, SetsTheWholeRangeOfConferenceNumbers) {
    // The widest list allowed, 32761 conferences, which checks both edges of the set.
    ConferenceList list = parseConferenceList("0-32760");
    EXPECT_EQ(list.outcome, ListParse::Complete);
    EXPECT_EQ(members(list.set), range(0, 32760));
}

struct BulletinCase {
    std::string line;
    // Empty when the line gives no number, and also for BULL0, so a 0 is not returned. Wide enough
    // to hold 40000, which is over the 16-bit limit.
    std::optional<std::int32_t> number;
};

TEST(BulletinNumber, ComesFromTheTextAfterTheLastBackslashBull) {
    // In "C:/BULL9/BULL\BULLETIN.BBS" the last match is the start of "\BULLETIN", which leaves
    // "ETIN.BBS" and no number; the earlier 9 is not used instead. A fraction is rounded, with
    // halves going to the even neighbour, so "2.5" gives 2 and "3.5" gives 4.
    const std::vector<BulletinCase> cases = {
        {"BULLETIN=C:\\WC\\DISP\\BULL12.BBS CLS", 12},
        {"BULLETIN=C:\\WC\\BULLETIN.BBS", std::nullopt},
        {"BULLETIN=C:\\BULL\\BULL7.BBS", 7},   // every "\BULL" up to the last is dropped
        {"BULLETIN=BULL5.BBS", std::nullopt},  // no "\BULL": the key itself gives no number
        {"BULLETIN=C:\\WC\\BULL0.BBS", std::nullopt},
        {"BULLETIN=C:\\WC\\BULL2.5", 2},
        {"BULLETIN=C:\\WC\\BULL3.5", 4},
        {"BULLETIN=C:\\WC\\BULL 1 4.BBS", 14},
        {"BULLETIN=C:\\WC\\BULL40000.BBS", 40000},  // the reader refuses it as too large
        // "/" separates DOS path components as "\" does
        {"BULLETIN=C:/WC/DISP/BULL8.TXT", 8},
        {"BULLETIN=C:/BULL/BULL7.BBS", 7},
        {"BULLETIN=C:\\BULL/BULL3.BBS PAUSE", 3},
        {"BULLETIN=C:/BULL9/BULL\\BULLETIN.BBS", std::nullopt},
        {"BULLETIN=C:/WC/BULLETIN.BBS", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(bulletinNumberIn(c.line), c.number) << c.line;
}

// The id is stored as given, so callers write it with a blank on each side, as the reader leaves
// it. All hubs get the same log file name, which validateHubs does not object to.
HubEntry hub(LogType type, std::string id, std::string network = "Net") {
    HubEntry h;
    h.logFileName = "C:\\LOG";
    h.logType = type;
    h.hubId = std::move(id);
    h.networkName = std::move(network);
    return h;
}

struct HubCase {
    std::string name;
    std::vector<HubEntry> hubs;
    std::optional<std::string> fatal;  // the message, or nullopt when the hubs pass
};

TEST(ValidateHubs, StopsAtTheFirstHubThatFails) {
    const std::string bad(kBadFormatMessage);
    // The id follows the message directly, and its own leading blank separates the two.
    const std::string duplicate = std::string(kDuplicateHubMessage) + " NET1 ";
    // An id is a duplicate only between hubs of the same type, and two Platinum Xpress hubs may
    // share one. In the last case the first hub is already stopped by the third, before the second
    // is found to have no type: each hub is compared with those after it. The case before it shows
    // that this comparison comes ahead of the check for a network name.
    const std::vector<HubCase> cases = {
        {"no hubs", {}, std::nullopt},
        {"one complete TNET hub", {hub(LogType::Tnet, " NET1 ")}, std::nullopt},
        {"no log type", {hub(LogType::None, " NET1 ")}, bad},
        {"TNET without hub id", {hub(LogType::Tnet, "")}, bad},
        {"WILDMail without hub id", {hub(LogType::Wildmail, "")}, bad},
        {"ViaMail without hub id", {hub(LogType::Viamail, "")}, bad},
        {"GOMail without hub id", {hub(LogType::Gomail, "")}, bad},
        {"tools that need no hub id",
         {hub(LogType::Platinum, ""), hub(LogType::Platinum, ""), hub(LogType::Wcuucp, ""),
          hub(LogType::Wcgate, "")},
         std::nullopt},
        {"two Platinum Xpress hubs share an id",
         {hub(LogType::Platinum, " NET1 "), hub(LogType::Platinum, " NET1 ")},
         std::nullopt},
        {"two TNET hubs share an id",
         {hub(LogType::Tnet, " NET1 "), hub(LogType::Tnet, " NET1 ")},
         duplicate},
        {"TNET and GOMail share an id",
         {hub(LogType::Tnet, " NET1 "), hub(LogType::Gomail, " NET1 ")},
         std::nullopt},
        {"no network name", {hub(LogType::Wcuucp, "", "")}, bad},
        {"the duplicate is found before the missing network name",
         {hub(LogType::Tnet, " NET1 ", ""), hub(LogType::Tnet, " NET1 ")},
         duplicate},
        {"the first failing hub decides",
         {hub(LogType::Tnet, " NET1 "), hub(LogType::None, " X "), hub(LogType::Tnet, " NET1 ")},
         duplicate},
    };
    for (const auto& c : cases) {
        try {
            validateHubs(c.hubs);
            // Reached only when validateHubs returned, so a case that expects a message fails
            // here.
            EXPECT_FALSE(c.fatal) << c.name << ": passed";
        } catch (const RunStop& stop) {
            // Must be an ASSERT, since the message is dereferenced below; a failure ends the test
            // and skips the remaining cases.
            ASSERT_TRUE(c.fatal) << c.name << ": stopped with " << stop.message;
            EXPECT_EQ(stop.kind, StopKind::FatalConfiguration) << c.name;
            EXPECT_EQ(stop.message, *c.fatal) << c.name;
        }
    }
}

}  // namespace
}  // namespace kestral::driver
