// The night as JSON: what a JSON= line writes parses, keeps to the schema in
// docs/, and carries the very counts the traffic summary is drawn from, whole
// where the summary cuts them to its fields.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/json_schema.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::RunOptions;
using testsupport::runProgram;
using testsupport::RunResult;

const fs::path kSourceTree = KESTRAL_SOURCE_DIR;

const json& nightSchema() {
    static const json schema = [] {
        std::ifstream in(kSourceTree / "docs" / "kestral-night.schema.json");
        return json::parse(in);
    }();
    return schema;
}

std::string faultsIn(const json& night) {
    std::string text;
    for (const std::string& fault : testsupport::schemaFaults(nightSchema(), night))
        text += fault + "\n";
    return text;
}

// One row of a plain summary: its number (or -1 for a label row) and the in
// and out fields of its four columns, as the summary shows them.
struct SummaryRow {
    int number = -1;
    std::string label;
    std::array<long, 4> in{}, out{};
};

// The rows of a plain traffic summary below its column heading: conferences,
// the automated-response and forwarding rows, the daily totals. Each ends in
// four columns of 11 characters: a 6-character in field, a 4-character out
// field and a blank.
std::vector<SummaryRow> summaryRows(const std::string& summary) {
    std::vector<SummaryRow> rows;
    bool below = false;
    for (const std::string& line : testsupport::splitLines(summary)) {
        if (line.starts_with("Number   Conference Name")) {
            below = true;
            continue;
        }
        if (!below || line.size() < 44 || static_cast<unsigned char>(line[0]) >= 0x80) continue;
        SummaryRow row;
        const std::string head = line.substr(0, line.size() - 44);
        const std::size_t digits = head.find_first_not_of(' ');
        if (digits < 6 && std::isdigit(static_cast<unsigned char>(head[digits])))
            row.number = std::stoi(head.substr(0, 6));
        else
            row.label = head.substr(head.find_first_not_of(' '));
        // Counts of four digits and more carry commas.
        auto count = [](std::string field) {
            std::erase(field, ',');
            return std::stol(field);
        };
        for (std::size_t c = 0; c < 4; ++c) {
            const std::string column = line.substr(line.size() - 44 + 11 * c, 11);
            row.in[c] = count(column.substr(0, 6));
            row.out[c] = count(column.substr(6, 4));
        }
        rows.push_back(row);
    }
    return rows;
}

// A run in C:\WC of the tree, as the nightly batch makes it.
RunOptions inWc(const BbsTree& tree) {
    RunOptions options;
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    return options;
}

json readNight(const BbsTree& tree, const std::string& relative) {
    return json::parse(tree.read(relative), nullptr, false);
}

// Every conference row of the summary is a conference of the JSON with the
// same counts, in the same order, and the label rows are its totals.
void expectSameFigures(const json& night, const std::vector<SummaryRow>& rows) {
    std::size_t conference = 0;
    const json& totals = night["totals"];
    for (const SummaryRow& row : rows) {
        SCOPED_TRACE(row.number >= 0 ? std::to_string(row.number) : row.label);
        std::array<long, 4> in{}, out{};
        if (row.number >= 0) {
            ASSERT_LT(conference, night["conferences"].size());
            const json& entry = night["conferences"][conference++];
            EXPECT_EQ(entry["number"], row.number);
            in = entry["in"].get<std::array<long, 4>>();
            out = entry["out"].get<std::array<long, 4>>();
        } else if (row.label.starts_with("Automated")) {
            in = out = totals["autoResponses"].get<std::array<long, 4>>();
        } else if (row.label.starts_with("Mail Forwarded")) {
            in = out = totals["forwarded"].get<std::array<long, 4>>();
        } else {
            ASSERT_EQ(row.label.substr(0, 13), "DAILY TOTALS:");
            in = totals["in"].get<std::array<long, 4>>();
            out = totals["out"].get<std::array<long, 4>>();
        }
        EXPECT_EQ(in, row.in);
        EXPECT_EQ(out, row.out);
    }
    EXPECT_EQ(conference, night["conferences"].size()) << "conferences the summary leaves out";
}

TEST(NightJson, TheDemoNightKeepsToTheSchemaAndMatchesItsSummary) {
    BbsTree tree("demo-night");
    fs::copy(kSourceTree / "examples" / "demo-bbs", tree.root, fs::copy_options::recursive);
    RunOptions make;
    make.args = {(kSourceTree / "examples" / "demo-bbs.txt").string(), tree.path("WC").string()};
    const RunResult made = testsupport::runExecutable(MAKE_DEMO_DATA_BINARY, make);
    ASSERT_EQ(made.status, 0) << made.transcript();
    const RunResult r = runProgram(inWc(tree));
    ASSERT_EQ(r.status, 0) << r.transcript();
    EXPECT_TRUE(r.hasLine("Writing: C:\\WC\\WWW\\TRAFFIC.JSN")) << r.transcript();

    const json night = readNight(tree, "WC/WWW/TRAFFIC.JSN");
    ASSERT_FALSE(night.is_discarded()) << tree.read("WC/WWW/TRAFFIC.JSN");
    EXPECT_EQ(faultsIn(night), "");
    EXPECT_EQ(night["format"], "kestral-night/1");
    EXPECT_EQ(night["bbsName"], "Kestral Point BBS");
    EXPECT_EQ(night["runTime"], "2026-12-20T02:49:00+01:00");
    EXPECT_EQ(night["columns"], json({"2026-12-20", "2026-12-19", "2026-12-18", "2026-12-17"}));
    expectSameFigures(night, summaryRows(tree.read("WC/DISP/TRAFFIC.TXT")));

    // The one missing log: its hub, and a warning naming its file.
    const json& rime = night["hubs"][5];
    EXPECT_EQ(rime["log"]["dos"], "C:\\GOMAIL\\RIME.LOG");
    EXPECT_EQ(rime["log"]["found"], false);
    EXPECT_EQ(rime["health"], "log-missing");
    EXPECT_EQ(night["hubs"][2]["lastTransfer"], "2026-12-20T02:49");
    EXPECT_EQ(night["hubs"][2]["daysSince"], 0);
    ASSERT_EQ(night["warnings"].size(), 1u);
    EXPECT_EQ(night["warnings"][0]["kind"], "link-health");
    EXPECT_EQ(night["warnings"][0]["file"], "C:\\GOMAIL\\RIME.LOG");
    EXPECT_EQ(night["conferences"][0]["highlighted"], false);  // conference 2
    EXPECT_EQ(night["conferences"][7]["highlighted"], true);   // conference 9
}

// A generated BBS of 300 conferences over three nights of a TNET hub, one
// count past the summary's field and names in code page 437, one of them with
// the characters JSON escapes and the bytes that show as pictures. Each
// conference is one line, just as a compact dump of it writes it.
TEST(NightJson, AGeneratedNightCarriesWholeCountsAndNamesInUtf8) {
    BbsTree tree("generated-night");
    testsupport::MakewildSpec makewild;
    makewild.maxConference = 300;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    std::vector<std::string> names;
    for (int i = 0; i <= 300; ++i) names.push_back("Conference " + std::to_string(i));
    names[7] =
        "Caf\x82 Fran\x87"
        "ais \xB0";
    names[9] = "Say \"hi\" \\ \x01\x1F\x7F";
    tree.write("WC/CONFDESC.DAT",
               testsupport::confdescBytes(names, testsupport::confdescRecordSize(4, 50)));
    tree.write("WC/KESTRAL.CFG",
               dosLines({"BBSNAME=Generated \x84 BBS", "BULLETIN=C:\\WC\\SUMMARY.TXT",
                         "JSON=C:\\WC\\NIGHT.JSN", "HIGHLIGHT=7", "LOGFILE=C:\\LOGS\\TNET.LOG",
                         "LOGTYPE=TNET", "HUBID=NET1", "NETNAME=Net"}));
    std::vector<std::string> log;
    unsigned seed = 20261220;
    for (const char* night : {"12-17", "12-18", "12-19"}) {
        log.insert(log.end(), {"Hub name: NET1", std::string("TNET started ") + night + " 01:00",
                               "IMPORT started"});
        for (int conference = 1; conference <= 300; ++conference) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 3 == 0) continue;
            log.push_back(std::to_string((seed >> 8) % 60) + " messages into #" +
                          std::to_string(conference));
        }
        if (std::string(night) == "12-19") log.push_back("1234567 messages into #7");
        log.insert(log.end(), {"IMPORT completed successfully",
                               std::string("Completed on 26-") + night + " 01:05:00"});
    }
    tree.write("LOGS/TNET.LOG", dosLines(log));

    const RunResult r = runProgram(inWc(tree));
    ASSERT_EQ(r.status, 0) << r.transcript();
    const json night = readNight(tree, "WC/NIGHT.JSN");
    ASSERT_FALSE(night.is_discarded()) << tree.read("WC/NIGHT.JSN");
    EXPECT_EQ(faultsIn(night), "");
    EXPECT_EQ(night["bbsName"], "Generated \u00e4 BBS");
    EXPECT_EQ(night["columns"], json({"2026-12-19", "2026-12-18", "2026-12-17", nullptr}));

    const json* seven = nullptr;
    for (const json& conference : night["conferences"])
        if (conference["number"] == 7) seven = &conference;
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ((*seven)["name"], "Caf\u00e9 Fran\u00e7ais \u2591");
    EXPECT_EQ((*seven)["highlighted"], true);
    EXPECT_GE((*seven)["in"][0].get<long>(), 1234567);
    std::size_t lines = 0;
    bool listed = false;  // below the list's opening line
    for (const std::string& line : testsupport::splitLines(tree.read("WC/NIGHT.JSN"))) {
        listed = listed || line.ends_with("\"conferences\": [");
        if (!listed || !line.starts_with("    {")) continue;
        const std::string entry = line.substr(4, line.find_last_of('}') - 3);
        const auto parsed = nlohmann::ordered_json::parse(entry, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        EXPECT_EQ(parsed.dump(), entry);
        if (parsed["number"] == 9) {
            EXPECT_EQ(parsed["name"], "Say \"hi\" \\ \u263A\u25BC\u2302");
        }
        ++lines;
    }
    EXPECT_EQ(lines, night["conferences"].size());

    // The summary's six-character field holds the count's last characters
    // only; everything else is the same.
    std::vector<SummaryRow> rows = summaryRows(tree.read("WC/SUMMARY.TXT"));
    for (SummaryRow& row : rows) {
        long& shown = row.in[0];
        if (row.number == 7) {
            EXPECT_LT(shown, 1000000) << "cut to the field";
            shown = (*seven)["in"][0].get<long>();
        }
        if (row.label.starts_with("DAILY")) {
            EXPECT_LT(shown, 1000000) << "cut to the field";
            shown = night["totals"]["in"][0].get<long>();
        }
    }
    expectSameFigures(night, rows);
    EXPECT_EQ(night["hubs"][0]["health"], "healthy");
    EXPECT_EQ(night["hubs"][0]["daysSince"], 1);
}

// The validator itself: a document that breaks the schema is caught, each
// fault named.
TEST(NightJson, TheSchemaCheckCatchesWhatBreaksTheForm) {
    json good = {{"format", "kestral-night/1"},
                 {"version", "2.59"},
                 {"bbsName", "B"},
                 {"runTime", "2026-12-20T02:49:00+01:00"},
                 {"staleDays", 3},
                 {"columns", {"2026-12-20", nullptr, nullptr, nullptr}},
                 {"hubs", json::array()},
                 {"totals",
                  {{"in", {1, 0, 0, 0}},
                   {"out", {0, 0, 0, 0}},
                   {"autoResponses", {0, 0, 0, 0}},
                   {"forwarded", {0, 0, 0, 0}}}},
                 {"warnings", json::array()},
                 {"conferences", json::array()}};
    ASSERT_EQ(faultsIn(good), "");
    struct Case {
        const char* name;
        const char* pointer;
        json value;
    };
    const std::vector<Case> cases = {
        {"another format", "/format", "kestral-night/2"},
        {"a run time without its offset", "/runTime", "2026-12-20T02:49:00"},
        {"three columns", "/columns", {"2026-12-20", nullptr, nullptr}},
        {"a count as text", "/totals/in/0", "1"},
        {"a property the form does not have", "/extra", 1},
        {"a warning of no known kind",
         "/warnings/0",
         {{"kind", "other"}, {"file", "X"}, {"text", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json bad = good;
        bad[json::json_pointer(c.pointer)] = c.value;
        EXPECT_NE(faultsIn(bad), "");
    }
    json missing = good;
    missing.erase("hubs");
    EXPECT_NE(faultsIn(missing).find("lacks hubs"), std::string::npos);
}

// A JSON= line is an output like the bulletins: a missing folder ends the
// run as a bulletin's does, and one that names an input is refused.
TEST(NightJson, AJsonOutputFailsWhereABulletinWould) {
    struct Case {
        const char* name;
        std::string bulletinLine, jsonLine;
    };
    const std::vector<Case> cases = {
        {"a folder that is missing", "HELLO=C:\\NOWHERE\\NIGHT.JSN", "JSON=C:\\NOWHERE\\NIGHT.JSN"},
        {"the configuration itself", "HELLO=C:\\WC\\KESTRAL.CFG", "JSON=C:\\WC\\KESTRAL.CFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult results[2];
        for (int i = 0; i < 2; ++i) {
            BbsTree tree("json-fails");
            testsupport::writeMinimalBbs(
                tree, dosLines({"BBSNAME=Test", i == 0 ? c.bulletinLine : c.jsonLine}));
            results[i] = runProgram(inWc(tree));
            for (std::string& line : results[i].errorLines)
                for (std::size_t at; (at = line.find(tree.root.string())) != std::string::npos;)
                    line.replace(at, tree.root.string().size(), "{ROOT}");
        }
        EXPECT_NE(results[1].status, 0) << results[1].transcript();
        EXPECT_EQ(results[1].status, results[0].status) << results[1].transcript();
        EXPECT_EQ(results[1].lines.back(), results[0].lines.back()) << results[1].transcript();
        EXPECT_EQ(results[1].errorLines, results[0].errorLines) << results[1].transcript();
    }
}

}  // namespace
}  // namespace kestral
