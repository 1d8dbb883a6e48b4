// The acquisition run against a scripted driver, where what the run hands the
// driver is the point: the patterns and match sense of OR levels, the
// entering flag, the pre-trigger count in trigger-delay mode, the record of
// each pass, and the auto-save series that follows each read-out.

#include "support/driver_log.h"

#include "display/form1.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using o7090::test::click;
using o7090::test::DriverLog;
using o7090::test::soon;
using o7090::test::Startup;
using o7090::test::StartupOptions;

constexpr int PatternColumns = 71;
constexpr std::int32_t Alignment = 40;  // what the scripted read-out reports

std::uint8_t completeAtOnce(int, int) { return 3; }

// Demo mode: no board, so every call goes to the script.
const StartupOptions& demoMode() {
  static const StartupOptions options;
  return options;
}

class ScriptedRun : public ::testing::Test {
 protected:
  void start(const StartupOptions& options = demoMode(), DriverLog::Script script = completeAtOnce) {
    program = std::make_unique<Startup>(options);
    driver = std::make_unique<DriverLog>(std::move(script), Alignment);
    // The start-up selects "Auto"; a test runs single passes unless it
    // chooses another capture mode.
    s().Capture = 0;
  }
  void TearDown() override {
    driver.reset();
    program.reset();
  }
  ProgramState& s() { return program->state(); }
  Qvd83& main() { return program->main(); }
  // "stop" is clicked right after read-out `n`; the run ends with that pass.
  void stopAfterReadOut(std::size_t n) {
    driver->afterReadOut = [this, n] {
      if (driver->ends.size() == n) soon([this] { click(main(), "stop"); });
    };
  }
  int recordOf(const std::uint8_t* plane0) {
    for (int r = 0; r <= s().MaxRec; ++r) {
      if (s().CapBuf.plane(0, r) == plane0) return r;
    }
    return -1;
  }
  std::vector<std::uint8_t> maskRow(int word) {
    const std::uint8_t* row = s().TrigWordMask.ptr(0, word);
    return {row, row + PatternColumns};
  }

  std::unique_ptr<Startup> program;
  std::unique_ptr<DriverLog> driver;
};

TEST_F(ScriptedRun, OrLevelsReachTheDriverInvertedAndTheSameInEveryPass) {
  start();
  s().TrigWord(0) = "1010XXXX";
  s().TrigWord(1) = "XXXX0101";
  s().TrigWord(8) = "XXXXXX10";  // word 1
  BuildTrigWordMasks();
  s().TrigAndOr(0) = 1;  // level 0: OR, "Enter"
  s().TrigEdge(0) = 0;
  s().trigseq(1) = 2;  // level 1 uses word 1: AND, "Exit"
  s().TrigEdge(1) = 1;
  s().TrigEdge(515) = 1;  // the elements beyond the levels are copied as they are
  s().Capture = 1;
  stopAfterReadOut(3);
  click(main(), "go");

  std::vector<std::uint8_t> swapped = maskRow(0);
  ASSERT_EQ(std::count(swapped.begin(), swapped.end(), 49), 4);
  ASSERT_EQ(std::count(swapped.begin(), swapped.end(), 48), 4);
  for (std::uint8_t& c : swapped) c = c == 49 ? 48 : c == 48 ? 49 : c;
  ASSERT_EQ(driver->starts.size(), 3u);
  for (const DriverLog::Start& start : driver->starts) {
    EXPECT_EQ(std::vector<std::uint8_t>(start.patterns.begin(), start.patterns.begin() + PatternColumns), swapped);
    EXPECT_EQ(std::vector<std::uint8_t>(start.patterns.begin() + PatternColumns,
                                        start.patterns.begin() + 2 * PatternColumns),
              maskRow(1));
    EXPECT_EQ(start.edges[0], 1);  // "Enter" of an OR level reaches the driver as "Exit"
    EXPECT_EQ(start.edges[1], 1);
    EXPECT_EQ(start.edges[2], 0);
    EXPECT_EQ(start.edges[515], 1);
    EXPECT_EQ(start.entering, 0);  // level 1, the highest event level, exits
  }
  EXPECT_EQ(s().TrigEdge(0), 0);  // the trigger window still shows "Enter"
}

TEST_F(ScriptedRun, TheStartAndTheReadOutTakeTheAcquisitionSettings) {
  start();
  s().ClockSource = 3;  // passed as the both-edges clock
  s().Depth = 1;
  s().RateCode = 9;
  s().v_tshd(0) = 200;
  s().v_tshd(1) = 10;
  s().MemSize = 65536;
  click(main(), "go");

  ASSERT_EQ(driver->starts.size(), 1u);
  const DriverLog::Start& start = driver->starts[0];
  EXPECT_EQ(start.clockKind, 6);
  EXPECT_EQ(start.full, 1);
  EXPECT_EQ(start.rate, 9);
  EXPECT_EQ(start.thresholds, (std::array<std::uint16_t, 2>{200, 10}));
  EXPECT_EQ(start.requested, 65536);
  ASSERT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(driver->ends[0].rate, 9);
  EXPECT_EQ(driver->ends[0].requested, 65536);
  EXPECT_EQ(s().EndOut(0), Alignment);
}

// The highest event level that uses a word decides whether the trigger enters
// or leaves its condition; without one the flag keeps its start value 0.
struct EnteringCase {
  const char* name;
  std::vector<std::array<int, 4>> levels;  // level, word + 1, TrigMode, TrigEdge
  int entering;
};

class EnteringFlag : public ScriptedRun, public ::testing::WithParamInterface<EnteringCase> {};

TEST_P(EnteringFlag, FollowsTheHighestEventLevel) {
  start();
  for (const auto& [level, word, mode, edge] : GetParam().levels) {
    s().trigseq(level) = word;
    s().TrigMode(level) = mode;
    s().TrigEdge(level) = edge;
  }
  click(main(), "go");
  ASSERT_EQ(driver->starts.size(), 1u);
  EXPECT_EQ(driver->starts[0].entering, GetParam().entering);
  EXPECT_EQ(driver->ends.at(0).entering, GetParam().entering);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnteringFlag,
                         ::testing::Values(EnteringCase{"DefaultLevelEnters", {}, 1},
                                           EnteringCase{"LevelZeroExits", {{0, 1, 0, 1}}, 0},
                                           EnteringCase{"HigherLevelEnters", {{0, 1, 0, 1}, {3, 4, 0, 0}}, 1},
                                           EnteringCase{"DelayLevelsDoNotCount", {{3, 4, 1, 1}}, 1},
                                           EnteringCase{"NoLevelWithAWord", {{0, 0, 0, 0}}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// In trigger-delay mode the count is 32767 less the delay bar's distance from
// its maximum in blocks of 512, less the minimum blocks, halves to even.
struct CountCase {
  const char* name;
  std::int32_t delayOn;
  std::int32_t fromMax;  // delay bar: its maximum less its value
  std::int32_t minBlocks;
  std::int32_t count;
};

class PreTriggerCount : public ScriptedRun, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PreTriggerCount, ArmsAndReadsOutWithTheSameCount) {
  const CountCase& c = GetParam();
  start();
  s().TrigDelayOn = c.delayOn;
  s().DelayMinBlocks = c.minBlocks;
  s().CursorPos(0, CursorKind::TrigDelay) = s().TimingWin(0)->HScroll7->Max() - c.fromMax;
  s().CursorPos(0, CursorKind::T) = 777;
  click(main(), "go");
  ASSERT_EQ(driver->starts.size(), 1u);
  EXPECT_EQ(driver->starts[0].preTrigger, c.count);
  EXPECT_EQ(driver->ends.at(0).preTrigger, c.count);
  EXPECT_EQ(s().TrigDelayPos(0), c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, PreTriggerCount,
                         ::testing::Values(CountCase{"HalfBlockRoundsDownToEven", 1, 256, 2, 32764},
                                           CountCase{"OneAndAHalfBlocksRoundUpToEven", 1, 768, 2, 32764},
                                           CountCase{"TwoAndAHalfBlocks", 1, 1280, 2, 32762},
                                           CountCase{"FullMemoryAtTheMaximum", 1, 0, 512, 32255},
                                           CountCase{"WithoutDelayTheTriggerCursor", 0, 256, 2, 777}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Single" makes exactly one pass, however it ends.
struct SingleCase {
  const char* name;
  std::uint8_t status;                      // of every poll
  std::function<void(ProgramState&)> user;  // during the wait
  std::size_t readOuts;
};

class SinglePass : public ScriptedRun, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SinglePass, EndsTheRunAfterOnePass) {
  const SingleCase& c = GetParam();
  start(demoMode(), [status = c.status](int, int) { return status; });
  s().Capture = 0;
  driver->afterPoll = [&](std::uint8_t) {
    if (c.user && driver->pollsInPass() == 3) soon([&] { c.user(s()); });
  };
  click(main(), "go");
  EXPECT_EQ(driver->starts.size(), 1u);
  EXPECT_EQ(driver->ends.size(), c.readOuts);
  EXPECT_EQ(main().Text22->Text(), "1");
  EXPECT_EQ(main().Text21->Text(), "Completed");
  EXPECT_EQ(s().CapCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SinglePass,
    ::testing::Values(SingleCase{"ReadOut", 3, nullptr, 1},
                      SingleCase{"Stopped", 4, [](ProgramState& s) { s.StopReq = 1; }, 0},
                      SingleCase{"SettingsChanged", 1, [](ProgramState& s) { s.ParamChanged = 1; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedRun, AutoForcesBeforeEveryPollOnceTheTimeOutHasPassed) {
  // Pre-trigger memory full at once, then no trigger until poll 21.
  start(demoMode(), [](int, int poll) -> std::uint8_t { return poll <= 20 ? 4 : 3; });
  s().Capture = 2;
  std::vector<int> forcedBeforePoll;
  driver->beforeForce = [&] { forcedBeforePoll.push_back(driver->pollsInPass() + 1); };
  driver->afterPoll = [&](std::uint8_t) {
    // The test decides when the time-out passes: the real 500 ms timer is
    // held off, so a slow machine cannot reach it before poll 5.
    if (driver->pollsInPass() < 5) main().Timer3->setInterval(0);
    if (driver->pollsInPass() == 5) soon([&] { main().Timer3_Timer(); });  // the time-out passes
  };
  stopAfterReadOut(1);
  click(main(), "go");

  std::vector<int> expected;
  for (int poll = 6; poll <= 21; ++poll) expected.push_back(poll);
  EXPECT_EQ(forcedBeforePoll, expected);
  EXPECT_EQ(driver->ends.size(), 1u);
}

// With "by &auto" the passes take the records in turn; a stop clicked during
// a wait sets the rotation to 0, and the pass it ends advances it to 1.
TEST_F(ScriptedRun, AutomaticAssignmentRotatesTheRecords) {
  StartupOptions fourRecords;
  fourRecords.model.moreRecords = true;
  fourRecords.memory = {300u << 20, 10};
  start(fourRecords, [](int pass, int) -> std::uint8_t { return pass == 6 ? 4 : 3; });
  ASSERT_EQ(s().MaxRec, 3);
  main().data2timingbyauto->setChecked(true);
  s().NextRec = 0;
  s().Capture = 1;
  driver->afterPoll = [&](std::uint8_t) {
    if (driver->pass() == 6 && driver->pollsInPass() == 2) soon([&] { click(main(), "stop"); });
  };
  click(main(), "go");

  std::vector<int> started, read;
  for (const DriverLog::Start& start : driver->starts) started.push_back(recordOf(start.plane0));
  for (const DriverLog::End& end : driver->ends) read.push_back(recordOf(end.plane0));
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(s().NextRec, 1);

  driver->afterPoll = nullptr;
  s().Capture = 0;
  click(main(), "go");
  ASSERT_EQ(driver->starts.size(), 7u);
  EXPECT_EQ(recordOf(driver->starts[6].plane0), 1);
}

// With "by &point" a capture goes to the current window's record, with that
// window's trigger cursor, and stamps that record.
TEST_F(ScriptedRun, AssignmentByPointCapturesIntoTheCurrentWindowsRecord) {
  start();
  main().data2timing->setChecked(true);
  s().WinRec(1) = 1;
  s().CurWin = 1;
  s().CursorPos(1, CursorKind::T) = 123;
  click(main(), "go");

  ASSERT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(recordOf(driver->starts[0].plane0), 1);
  EXPECT_EQ(recordOf(driver->ends[0].plane0), 1);
  EXPECT_EQ(driver->ends[0].preTrigger, 123);
  EXPECT_EQ(s().TrigDelayPos(1), 123);
  EXPECT_NE(s().CapTime(1), 0);
  EXPECT_EQ(s().CapTime(0), 0);
  EXPECT_EQ(s().Adjaddr(0, 1), Alignment);
}

// "10 times(savedata(0-9).qvd)": each read-out names the next data file and
// the settings file beside it; after ten the item is unticked and later
// captures save nothing.
TEST_F(ScriptedRun, AutoSaveNamesTheNumberedSeriesAndEndsIt) {
  start();
  s().Capture = 1;
  main().menutime(0).setChecked(true);
  s().AutoSaveMax = 10;
  s().AutoSaveNo = 0;
  struct Saved {
    QString data, settings;
    bool ticked;
  };
  std::vector<Saved> before;  // what the previous pass left, seen at each start
  driver->afterStart = [&] { before.push_back({s().FileName, s().CfgFileName, main().menutime(0).Checked()}); };
  stopAfterReadOut(12);
  click(main(), "go");

  ASSERT_EQ(before.size(), 12u);
  for (int n = 0; n < 10; ++n) {
    const QString number = QStringLiteral("savedata ") + QString::number(n);
    EXPECT_EQ(QFileInfo(before[n + 1].data).fileName(), number + ".qvd");
    EXPECT_EQ(QFileInfo(before[n + 1].settings).fileName(), number + ".cfg");
    // Both files of the pair are on disk, side by side.
    EXPECT_TRUE(QFileInfo::exists(before[n + 1].data)) << n;
    EXPECT_EQ(QFileInfo(before[n + 1].settings).dir(), QFileInfo(before[n + 1].data).dir());
    EXPECT_TRUE(QFileInfo::exists(before[n + 1].settings)) << n;
    EXPECT_EQ(before[n + 1].ticked, n < 9) << n;
  }
  EXPECT_EQ(QFileInfo(before[11].data).fileName(), "savedata 9.qvd");
  EXPECT_EQ(QFileInfo(s().FileName).fileName(), "savedata 9.qvd");
  EXPECT_EQ(s().AutoSaveNo, 10);
  EXPECT_FALSE(main().menutime(0).Checked());
}

TEST_F(ScriptedRun, ForcetrigAndStopActWithoutARun) {
  start();
  main().data2timingbyauto->setChecked(true);
  s().NextRec = 2;
  s().AutoTrigDue = 1;
  main().Text21->setText("Completed");
  click(main(), "Forcetrig");
  click(main(), "stop");

  EXPECT_EQ(driver->forces, 1);
  EXPECT_TRUE(driver->starts.empty());
  EXPECT_EQ(s().StopReq, 1);
  EXPECT_EQ(s().NextRec, 0);
  EXPECT_EQ(s().AutoTrigDue, 0);
  EXPECT_EQ(main().Text21->Text(), "");
}

}  // namespace
