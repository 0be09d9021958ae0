// Trace messenger: joining, sink, trace file and alerts.
#include "common/ldebug_unit.h"
#include "common/ltrace_unit.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TraceTest : public ::testing::Test {
protected:
    // Routes the global messenger M to an in-memory sink and records every alert. The tests check
    // the relative trace.txt paths inside the fixture's temporary directory fDir.
    void SetUp() override
    {
        M.SetSink(&fSink);
        M.SetAlertHandler([this](const std::string& l) { fAlerts.push_back(l); });
    }
    void TearDown() override
    {
        // Both are reset so that M holds no pointer into the fixture once it is destroyed.
        M.SetSink(nullptr);
        M.SetAlertHandler(nullptr);
    }
    TempWorkDir fDir;
    TMemoryTraceSink fSink;
    std::vector<std::string> fAlerts;
};

TEST(TraceJoin, SingleSpacesNoDoublesLeadingSpaceKept)
{
    // Values are joined with single spaces and empty values are skipped. An empty first value
    // still leaves a leading space, as in " y".
    EXPECT_EQ("x y", TMessenger::JoinValues({"x", "", "y"}));
    EXPECT_EQ(" y", TMessenger::JoinValues({"", "y"}));
    EXPECT_EQ("", TMessenger::JoinValues({""}));
    EXPECT_EQ("a b c d e f g h i", TMessenger::JoinValues({"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
}

TEST_F(TraceTest, MessConvertsIntegersAndAppendsOneLine)
{
    // Integer arguments of several widths become decimal text, and the empty string is dropped,
    // giving one sink line. Mess neither writes trace.txt nor raises an alert.
    M.Mess("count", 5, "", -1, int64_t{-9000000000}, uint8_t{7});
    ASSERT_EQ(1u, fSink.fLines.size());
    EXPECT_EQ("count 5 -1 -9000000000 7", fSink.fLines[0]);
    EXPECT_FALSE(std::filesystem::exists("trace.txt"));
    EXPECT_TRUE(fAlerts.empty());
}

TEST_F(TraceTest, WarningMarksLineAndSavesWholeTraceWithCrLf)
{
    M.Mess("before");
    // A Warning adds a marker line before its text. It then writes the whole sink content, earlier
    // Mess lines included, to trace.txt with CR LF after each line.
    M.Warning("attention");
    EXPECT_EQ((std::vector<std::string>{"before", "---Warning---", "attention"}), fSink.fLines);
    EXPECT_EQ("before\r\n---Warning---\r\nattention\r\n", TempWorkDir::ReadFile("trace.txt"));
    EXPECT_TRUE(fAlerts.empty());
}

TEST_F(TraceTest, ErrorAddsBlankAndBannerThenSavesThenAlerts)
{
    std::string fileAtAlert;
    // The handler reads trace.txt at the moment of the alert. This proves the file is already
    // saved when an Error alerts.
    M.SetAlertHandler([&](const std::string& l) {
        fAlerts.push_back(l);
        fileAtAlert = TempWorkDir::ReadFile("trace.txt");
    });
    M.Error("un texte", 5);
    // An Error adds a blank line and a banner, then its text joined with its arguments.
    EXPECT_EQ((std::vector<std::string>{"", "----------ERROR----------", "un texte 5"}), fSink.fLines);
    EXPECT_EQ((std::vector<std::string>{"un texte 5"}), fAlerts);
    EXPECT_EQ("\r\n----------ERROR----------\r\nun texte 5\r\n", fileAtAlert);
}

TEST_F(TraceTest, AfterClearOneWarningLeavesOnlyItsTwoLines)
{
    M.Mess("old");
    M.Warning("old warning");
    // The saved file is rebuilt from what the sink holds now. After clearing the sink, the next
    // save contains only the new warning.
    fSink.fLines.clear(); // the trace window's "clear"
    M.Warning("new");
    EXPECT_EQ("---Warning---\r\nnew\r\n", TempWorkDir::ReadFile("trace.txt"));
    // The temporary file, named after trace.txt plus the process id, must be gone after the save.
    EXPECT_FALSE(std::filesystem::exists("trace.txt.tmp" + std::to_string(::getpid())));
}

TEST_F(TraceTest, WithoutSinkLinesDropAndNothingIsWrittenButErrorsStillAlert)
{
    // With no sink, lines are dropped and no file is written, but Error still reaches the alert
    // handler.
    M.SetSink(nullptr);
    M.Mess("lost");
    M.Warning("lost too");
    M.Error("seen");
    EXPECT_TRUE(fSink.fLines.empty());
    EXPECT_FALSE(std::filesystem::exists("trace.txt"));
    EXPECT_EQ((std::vector<std::string>{"seen"}), fAlerts);
}

TEST_F(TraceTest, UnwritableTraceFileDoesNotBreakTheCaller)
{
    // A directory occupies the file's path, so saving cannot replace it. Warning must still return
    // normally, with its line in the sink.
    std::filesystem::create_directory("trace.txt"); // a directory where the file should go
    M.Warning("still traced");
    EXPECT_EQ("still traced", fSink.fLines.back());
    EXPECT_TRUE(std::filesystem::is_directory("trace.txt"));
}

TEST_F(TraceTest, SaveRequestReplacesImmediateSave)
{
    int requests = 0;
    // While a save request is set, each Warning and each Error calls it once instead of writing
    // the file. Save() then writes on demand.
    M.SetSaveRequest([&] { ++requests; });
    M.Warning("w");
    M.Error("e");
    M.SetSaveRequest(nullptr);
    EXPECT_EQ(2, requests);
    EXPECT_FALSE(std::filesystem::exists("trace.txt"));
    M.Save();
    EXPECT_NE(std::string::npos, TempWorkDir::ReadFile("trace.txt").find("e\r\n"));
}

TEST(DebugManager, HooksAcceptNamesAndDoNothing)
{
    // The constructor takes a name, an address and a port. The Declare calls, on this instance and
    // on the global DM, have no observable effect.
    TDebugManager dm("Quorvel Server", "127.0.0.1", 1111);
    dm.DeclareBegin("TClients_Form.FormCreate");
    dm.DeclareEnd("TClients_Form.FormCreate");
    DM.DeclareBegin("x");
    SUCCEED();
}

} // namespace
