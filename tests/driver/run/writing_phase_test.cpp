#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "driver/run/writing_phase.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/console_capture.h"
#include "support/host_environment.h"

namespace kestral::driver {
namespace {

using testsupport::BbsTree;

// The characters of one row of the screen model from a column on.
std::string rowText(const RunContext& ctx, int row, int column, std::size_t length) {
    return console::rowText(ctx.console.screen, row, column, column + static_cast<int>(length) - 1);
}

struct WritingPhase : ::testing::Test {
    BbsTree tree{"writing"};
    RunContext ctx;
    testsupport::ConsoleCapture capture{ctx.console};

    void SetUp() override {
        ctx.host.drives.hostRoot[2] = tree.root.string();
        tree.makeFolder("OUT");
        ctx.results.columnDate = {" - - - -", " - - - -", " - - - -", " - - - -"};
    }
    std::vector<std::string> printedLines() { return testsupport::splitLines(capture.printed()); }
};

TEST_F(WritingPhase, EveryOutputInOrderWithItsWritingRow) {
    ctx.config.outputs = {
        "WCMAIL=C:\\OUT\\W.TXT ENTER",
        "HELLO=C:\\OUT\\H.TXT",
        "TOMCAT=X",  // too short: skipped, but still shown
        "TOMCAT=C:\\OUT\\T.TXT",
    };
    runWritingPhase(ctx);

    EXPECT_TRUE(std::filesystem::exists(tree.path("OUT/W.TXT")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("OUT/H.TXT")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("OUT/T.TXT")));
    EXPECT_EQ(ctx.outputRow, 17);
    EXPECT_EQ(rowText(ctx, 13, 18, 24), "Writing: C:\\OUT\\W.TXT   ");
    EXPECT_EQ(rowText(ctx, 14, 18, 24), "Writing: C:\\OUT\\H.TXT   ");
    EXPECT_EQ(rowText(ctx, 15, 18, 24), "Writing: X              ");
    EXPECT_EQ(rowText(ctx, 16, 18, 24), "Writing: C:\\OUT\\T.TXT   ");
    // Plain lines: each once; the redraw in the done colours prints nothing more.
    EXPECT_EQ(printedLines(), (std::vector<std::string>{
                                  "Writing: C:\\OUT\\W.TXT",
                                  "Writing: C:\\OUT\\H.TXT",
                                  "Writing: X",
                                  "Writing: C:\\OUT\\T.TXT",
                              }));
}

TEST_F(WritingPhase, RowsWrapAfterTheLastUsableRow) {
    struct Case {
        int screenRows;  // as the display reports it; 0 = unknown (24 are taken)
        int outputs;
        int lastShownRow;  // where the last "Writing: " line stands; 0 = the page was cleared
        int nextRow;
    } cases[] = {
        {25, 9, 0, 13},    // rows 13 to 21; the ninth fills the last one, then they are cleared
        {25, 10, 13, 14},  // the tenth starts again at row 13
        {25, 15, 18, 19}, {0, 8, 0, 13},     // unknown height: rows 13 to 20
        {0, 9, 13, 14},   {43, 15, 27, 28},  // a tall screen never wraps for 15 outputs
    };
    for (const auto& c : cases) {
        RunContext run;
        run.host.drives.hostRoot[2] = tree.root.string();
        run.console.videoSource = console::VideoSource::Fixed;
        run.console.fixedRows = c.screenRows;
        run.console.fixedFlags = 0x80;  // colour
        run.console.out = ctx.console.out;
        for (int i = 1; i <= c.outputs; ++i)
            run.config.outputs.push_back("HELLO=C:\\OUT\\F" + std::to_string(i) + ".TXT");
        runWritingPhase(run);
        const std::string last = "Writing: C:\\OUT\\F" + std::to_string(c.outputs) + ".TXT";
        EXPECT_EQ(run.outputRow, c.nextRow) << c.screenRows << " " << c.outputs;
        const int usable = (c.screenRows > 0 ? c.screenRows : 24) - 4;
        // Below the last line everything on the page was cleared or never written.
        for (int row = c.lastShownRow == 0 ? 13 : c.lastShownRow + 1; row <= usable; ++row)
            EXPECT_EQ(rowText(run, row, 18, 9), std::string(9, ' ')) << "row " << row;
        run.console.out = nullptr;
        if (c.lastShownRow == 0) continue;
        EXPECT_EQ(rowText(run, c.lastShownRow, 18, last.size()), last)
            << c.screenRows << " " << c.outputs;
        // Done colours: 11 on 0.
        const auto& cell =
            run.console.screen.cells.at(static_cast<std::size_t>(c.lastShownRow - 1) * 80 + 17);
        EXPECT_EQ(cell.fg, 11);
    }
}

TEST_F(WritingPhase, AnOutputNamingAFileTheRunReadsStopsTheRunBeforeAnyIsWritten) {
    tree.write("WC/KESTRAL.CFG", "config\r\n");
    tree.write("WC/MAKEWILD.DAT", "makewild");
    tree.write("WC/CONFDESC.DAT", "confdesc");
    tree.write("TNET/tnet.log", "log\r\n");  // a lower-case name on the host
    tree.write("WC/FIDO.DSC", "description\r\n");
    tree.write("WC/KESTRAL.RIP", "!|header\r\n");  // the RIP header, in the current folder
    tree.write("WC/KESTRAL.HIS", "date,kind,key,name,in,out\r\n");
    testsupport::ScopedCwd here(tree.path("WC"));
    struct Case {
        std::string output;    // the slip in the configuration
        std::string hostFile;  // the file it would have replaced
    };
    const std::vector<Case> cases = {
        {"HELLO=C:\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG"},
        {"TOMCAT=C:\\WC\\MAKEWILD.DAT CLS", "WC/MAKEWILD.DAT"},
        {"WCMAIL=c:/wc/confdesc.dat", "WC/CONFDESC.DAT"},
        {"BULLETIN=C:\\TNET\\TNET.LOG", "TNET/tnet.log"},
        {"HELLO=C:\\WC\\..\\WC\\FIDO.DSC", "WC/FIDO.DSC"},
        {"TOMCAT=KESTRAL.RIP", "WC/KESTRAL.RIP"},
        {"HELLO=C:\\WC\\kestral.rip CLS", "WC/KESTRAL.RIP"},
        {"HISTORY=C:\\TNET\\TNET.LOG", "TNET/tnet.log"},
        {"TREND=C:\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG"},
        // The history is read by the run: no bulletin replaces it.
        {"TREND=C:\\WC\\KESTRAL.HIS", "WC/KESTRAL.HIS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        RunContext run;
        run.host.drives.hostRoot[2] = tree.root.string();
        run.console.out = ctx.console.out;
        run.configFileName = "C:\\WC\\KESTRAL.CFG";
        run.makewild.fileName = "C:\\WC\\MAKEWILD.DAT";
        run.confdescFileName = "C:\\WC\\CONFDESC.DAT";
        HubEntry hub;
        hub.logFileName = "C:\\TNET\\TNET.LOG";
        hub.networkName = "@C:\\WC\\FIDO.DSC";
        run.config.hubs.push_back(hub);
        // A good output first: it is not written either.
        run.config.outputs = {"HELLO=C:\\OUT\\GOOD.TXT", "HISTORY=C:\\WC\\KESTRAL.HIS", c.output};
        const std::string before = tree.read(c.hostFile);
        try {
            runWritingPhase(run);
            ADD_FAILURE() << "the output was written";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::ErrorReport);
            EXPECT_EQ(stop.message.rfind("Output file is an input of the run: ", 0), 0u)
                << stop.message;
        }
        run.console.out = nullptr;
        EXPECT_EQ(tree.read(c.hostFile), before);
        EXPECT_FALSE(std::filesystem::exists(tree.path("OUT/GOOD.TXT")));
    }
}

}  // namespace
}  // namespace kestral::driver
