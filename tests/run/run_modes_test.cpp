// The acquisition run end to end: the started program, the real driver
// library and the simulated 250 MHz instrument behind it. "Single", "Normal"
// and "Auto", a settings change and the user's buttons during a wait, a
// Reset or the program's end while a capture waits, and an instrument that
// stops answering.

#include "support/driver_log.h"

#include "display/display.h"
#include "la7090_sim.h"
#include "la7090dll.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "support/startup.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using o7090::test::click;
using o7090::test::DriverLog;
using o7090::test::ProgramEnded;
using o7090::test::soon;
using o7090::test::Startup;
using o7090::test::StartupOptions;

constexpr int Samples = 8192;          // samples per group read with the short memory
constexpr int TriggerSample = 50 + 320;  // where channel 0 rises: alignment 50 after the default trigger cursor 320

StartupOptions withSimulator() {
  StartupOptions options;
  options.realDriver = true;
  options.detectionAnswers = {forms::vbOK};
  return options;
}

// Device byte j of group g lands at sample j + 1 of plane g. Channel 0 rises
// at TriggerSample; every other bit tells the bytes apart.
std::vector<std::uint8_t> groupBytes(int group) {
  std::vector<std::uint8_t> bytes(Samples - 1);
  for (int j = 0; j < Samples - 1; ++j) {
    const bool high = group == 0 && j + 1 >= TriggerSample;
    bytes[j] = static_cast<std::uint8_t>(((j * 7 + group * 31) & 0xFE) | (high ? 1 : 0));
  }
  return bytes;
}

class SimulatedRun : public ::testing::Test {
 protected:
  void SetUp() override { start(withSimulator()); }

  void start(const StartupOptions& options) {
    sim.attach();
    program = std::make_unique<Startup>(options);
    sim.setLogging(false);
    for (int g = 0; g < 4; ++g) sim.setMemory(0, g, groupBytes(g));
    // Trigger word 0 of level 0 waits for channel 0 high, so the instrument
    // waits for a trigger and the read-out has an edge to align to.
    s().TrigWord(0) = "XXXXXXX1";
    BuildTrigWordMasks();
    driver = std::make_unique<DriverLog>();
  }

  void TearDown() override {
    driver.reset();
    program.reset();
  }

  ProgramState& s() { return program->state(); }
  Qvd83& main() { return program->main(); }
  // The trigger comes only when forced.
  void waitForForcedTrigger() { sim.setSteering({.waitingReads = la7090sim::kOnlyWhenForced}); }
  // Runs `action` in the wait of pass `pass`, once, after its third poll.
  void duringWait(int pass, std::function<void()> action) {
    actions.push_back({pass, std::move(action)});
    driver->afterPoll = [this](std::uint8_t) {
      for (auto& [when, action] : actions) {
        if (action && driver->pass() == when && driver->pollsInPass() == 3) soon(std::exchange(action, nullptr));
      }
    };
  }
  std::uint8_t sample(int plane, int position, int record = 0) {
    return s().CapBuf(position % 1024, position / 1024, plane, record);
  }

  la7090sim::Instrument sim{{.typeCode = la7090sim::kType250MHz256K}};
  std::unique_ptr<Startup> program;
  std::unique_ptr<DriverLog> driver;
  std::vector<std::pair<int, std::function<void()>>> actions;
};

TEST_F(SimulatedRun, SingleCapturesOnceIntoTheRecordAtTheAlignedPosition) {
  s().Capture = 0;
  click(main(), "go");

  ASSERT_EQ(driver->starts.size(), 1u);
  ASSERT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(driver->starts[0].plane0, s().CapBuf.plane(0, 0));
  EXPECT_EQ(driver->ends[0].plane0, s().CapBuf.plane(0, 0));
  EXPECT_EQ(driver->starts[0].preTrigger, 320);
  EXPECT_EQ(driver->ends[0].preTrigger, 320);
  EXPECT_EQ(s().EndOut(0), 50);
  EXPECT_EQ(s().Adjaddr(0, 0), 50);
  // The planes hold the instrument's bytes, from sample 1 on.
  for (int g = 0; g < 4; ++g) {
    const std::vector<std::uint8_t> bytes = groupBytes(g);
    EXPECT_EQ(sample(g, 0), 0) << "plane " << g;
    bool same = true;
    for (int p = 1; p < Samples; ++p) same = same && sample(g, p) == bytes[p - 1];
    EXPECT_TRUE(same) << "plane " << g;
  }
  // The trigger cursor shows the sample where channel 0 rose.
  const int atCursor = s().Adjaddr(0, 0) + s().CursorPos(0, CursorKind::T);
  EXPECT_EQ(sample(0, atCursor) & 1, 1);
  EXPECT_EQ(sample(0, atCursor - 1) & 1, 0);

  EXPECT_EQ(main().Text21->Text(), "Completed");
  EXPECT_EQ(main().Text22->Text(), "1");
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
  EXPECT_EQ(s().CapCount, 0);
}

TEST_F(SimulatedRun, NormalRepeatsUntilStopIsClickedInAWait) {
  s().Capture = 1;
  int pressedWhileRunning = 0;
  driver->afterStart = [&] { pressedWhileRunning += main().Toolbar1->Buttons("go").Value(); };
  duringWait(4, [&] { click(main(), "stop"); });
  click(main(), "go");

  EXPECT_EQ(driver->starts.size(), 4u);
  ASSERT_EQ(driver->ends.size(), 3u);  // the stopped pass reads nothing out
  for (const DriverLog::End& end : driver->ends) EXPECT_EQ(end.plane0, s().CapBuf.plane(0, 0));
  EXPECT_EQ(main().Text22->Text(), "4");
  EXPECT_EQ(main().Text21->Text(), "Completed");  // written after the stop emptied it
  EXPECT_EQ(pressedWhileRunning, 3);              // pressed from the end of the first start on
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
}

TEST_F(SimulatedRun, AutoForcesTheTriggerOnlyOnceTheTimeOutHasPassed) {
  s().Capture = 2;
  waitForForcedTrigger();
  std::uint32_t waitBegan = 0;
  int timeOut = 0;
  std::vector<std::uint32_t> forcedAfter;
  driver->afterPoll = [&](std::uint8_t status) {
    if (status != 4) return;
    if (!waitBegan)
      waitBegan = forms::GetTickCount();  // the pre-trigger memory has filled
    else if (!timeOut)
      timeOut = main().Timer3->Interval();
  };
  driver->beforeForce = [&] {
    EXPECT_EQ(s().AutoTrigDue, 1);
    forcedAfter.push_back(forms::GetTickCount() - waitBegan);
  };
  driver->afterReadOut = [&] { soon([&] { click(main(), "stop"); }); };
  click(main(), "go");

  EXPECT_EQ(timeOut, 500);
  ASSERT_FALSE(forcedAfter.empty());
  EXPECT_GE(forcedAfter.front(), 450u);  // a coarse timer may fire a little early
  EXPECT_EQ(driver->starts.size(), 1u);
  EXPECT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(main().Timer3->Interval(), 0);  // the time-out disarmed itself
}

// A trigger bar moved during the wait: the pass ends without read-out and the
// next one arms the same record with the new count, and reads out with it.
TEST_F(SimulatedRun, ASettingsChangeRestartsThePassWithoutReadOut) {
  s().Capture = 1;
  waitForForcedTrigger();
  duringWait(1, [&] {
    s().CursorPos(0, CursorKind::T) = 500;  // what the trigger bar's handler does
    s().ParamChanged = 1;
  });
  duringWait(2, [&] { click(main(), "Forcetrig"); });
  driver->afterReadOut = [&] { soon([&] { click(main(), "stop"); }); };
  click(main(), "go");

  ASSERT_EQ(driver->starts.size(), 2u);
  EXPECT_EQ(driver->starts[0].preTrigger, 320);
  EXPECT_EQ(driver->starts[1].preTrigger, 500);
  EXPECT_EQ(driver->starts[1].plane0, driver->starts[0].plane0);
  ASSERT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(driver->ends[0].pass, 2);
  EXPECT_EQ(driver->ends[0].preTrigger, 500);
  EXPECT_EQ(driver->ends[0].plane0, driver->starts[1].plane0);
  EXPECT_EQ(driver->forces, 1);
  EXPECT_EQ(main().Text22->Text(), "1");  // the restarted pass keeps its number
}

TEST_F(SimulatedRun, ProgramEndDuringAWaitEndsTheRunWithoutReadOut) {
  s().Capture = 1;
  waitForForcedTrigger();
  bool ended = false;
  duringWait(1, [&] {
    try {
      main().fileexit_Click();
    } catch (const ProgramEnded&) {
      ended = true;
    }
  });
  click(main(), "go");

  EXPECT_TRUE(ended);
  EXPECT_EQ(driver->starts.size(), 1u);
  EXPECT_TRUE(driver->ends.empty());
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
}

// "&Reset" during a wait makes the capture memory and the windows anew with
// fewer records; a second "go" inside the same wait then captures and leaves
// StopReq clear. The first run must end, not read out into its old record.
TEST_F(SimulatedRun, ResetDuringAWaitEndsTheRunBeforeItUsesTheOldRecords) {
  TearDown();
  StartupOptions tenRecords = withSimulator();
  tenRecords.model.moreRecords = true;
  tenRecords.memory = {1024u << 20, 10};
  start(tenRecords);
  ASSERT_EQ(s().MaxRec, 9);
  main().data2timingbyauto->setChecked(true);
  s().NextRec = 7;
  s().Capture = 1;
  waitForForcedTrigger();
  duringWait(1, [&] {
    program->reset(withSimulator());
    sim.setSteering({});
    s().Capture = 0;
    click(main(), "go");
  });
  click(main(), "go");

  EXPECT_EQ(s().MaxRec, 1);
  EXPECT_EQ(driver->starts.size(), 2u);
  ASSERT_EQ(driver->ends.size(), 1u);
  EXPECT_EQ(driver->ends[0].pass, 2);
  // The rotation position of the old start-up lies beyond the new records:
  // the second run starts the rotation again at record 0.
  EXPECT_EQ(driver->ends[0].plane0, s().CapBuf.plane(0, 0));
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
}

TEST_F(SimulatedRun, AutosetDuringANormalRunEndsItAfterTheWaitWithoutReadOut) {
  s().Capture = 1;
  waitForForcedTrigger();
  duringWait(1, [&] { click(main(), "Autoset"); });
  click(main(), "go");

  EXPECT_EQ(driver->starts.size(), 1u);
  EXPECT_TRUE(driver->ends.empty());
  EXPECT_EQ(s().Capture, 2);  // "Auto" for the next "go"
  EXPECT_EQ(main().Toolbar1->Buttons("stop").Value(), 1);
}

// ---- An instrument that stops answering ------------------------------------

// Where the instrument gives out in the second pass of a run.
enum class Strikes { InTheStart, InTheWait, InTheReadOut };
// The driver call that reports it.
enum class Reports { Start, Status, ReadOut };

struct DeadInstrumentCase {
  const char* name;
  la7090sim::Fault fault;
  int after;  // transfers (of the kind the fault concerns) that still go well
  Strikes strikes;
  Reports reports;
  std::uint64_t blockedMs;  // how long the window waits, on the instrument's clock
};

class DeadInstrument : public SimulatedRun, public ::testing::WithParamInterface<DeadInstrumentCase> {
 protected:
  std::vector<std::uint8_t> plane(int g) {
    std::vector<std::uint8_t> bytes(Samples);
    for (int p = 0; p < Samples; ++p) bytes[p] = sample(g, p);
    return bytes;
  }
};

// A "Normal" run whose first pass captures and saves; in the second the
// instrument gives out. The run ends there, with one message; the record, its
// alignment and time, the windows and the saved files stay those of the first
// pass; the driver is asked nothing after the call that failed, and the
// window waits for one time-out at most.
TEST_P(DeadInstrument, EndsTheRunWithOneMessageAndKeepsThePreviousCapture) {
  const DeadInstrumentCase& c = GetParam();
  main().Timer1->setEnabled(false);  // the start-up's own redraws
  main().Timer2->setEnabled(false);
  main().menutime(0).setChecked(true);
  s().AutoSaveNo = 0;
  s().AutoSaveMax = 10;
  s().Capture = 1;
  const std::size_t boxes = program->dialogs().msgBoxes().size();
  program->dialogs().answerMsgBox(forms::vbOK);

  std::uint64_t clockAtFault = 0;
  const auto strike = [&] {
    sim.setFault(c.fault, c.after);
    clockAtFault = sim.clockMs();
  };
  std::vector<std::vector<std::uint8_t>> captured;
  std::int32_t alignment = 0, capturedAt = 0;
  std::uint64_t redraws = 0;
  driver->afterReadOut = [&] {
    if (driver->pass() != 1) return;
    for (int g = 0; g < 4; ++g) {
      std::vector<std::uint8_t> other = groupBytes(g);
      for (std::uint8_t& b : other) b ^= 0xFF;
      sim.setMemory(0, g, std::move(other));
    }
    if (c.strikes == Strikes::InTheStart) strike();
  };
  driver->afterStart = [&] {
    if (driver->pass() == 2) {
      for (int g = 0; g < 4; ++g) captured.push_back(plane(g));
      alignment = s().Adjaddr(0, 0);
      capturedAt = s().CapTime(0);
      redraws = RedrawBatch::redrawsRun();
      if (c.strikes == Strikes::InTheWait) strike();
    }
    if (driver->pass() > 2) soon([&] { click(main(), "stop"); });
  };
  driver->afterPoll = [&](std::uint8_t status) {
    if (driver->pass() == 2 && status == 3 && c.strikes == Strikes::InTheReadOut) strike();
  };
  click(main(), "go");

  // What the driver answered; it was asked nothing after that.
  ASSERT_EQ(driver->starts.size(), 2u);
  ASSERT_EQ(driver->ends.size(), c.reports == Reports::ReadOut ? 2u : 1u);
  switch (c.reports) {
    case Reports::Start:
      EXPECT_EQ(driver->starts[1].result, 0);
      EXPECT_EQ(driver->pollsInPass(), 0);
      break;
    case Reports::Status: EXPECT_EQ(driver->lastStatus, LA7090_STATUS_NO_ANSWER); break;
    case Reports::ReadOut: EXPECT_EQ(driver->ends[1].result, LA7090_READOUT_FAILED); break;
  }
  // What the record holds: the first pass's capture, not a byte of the second.
  ASSERT_EQ(captured.size(), 4u);
  for (int g = 0; g < 4; ++g) EXPECT_TRUE(plane(g) == captured[g]) << "plane " << g;
  EXPECT_EQ(s().Adjaddr(0, 0), alignment);
  EXPECT_EQ(s().CapTime(0), capturedAt);
  // What the user sees: one message, no "Completed", no redraw, no new file.
  ASSERT_EQ(program->dialogs().msgBoxes().size(), boxes + 1);
  EXPECT_EQ(program->dialogs().msgBoxes().back().prompt,
            "The instrument does not answer. Check its USB connection, then press Reset.");
  EXPECT_EQ(main().Text21->Text(), "");
  EXPECT_EQ(main().Text22->Text(), "2");
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
  EXPECT_EQ(RedrawBatch::redrawsRun(), redraws);
  EXPECT_EQ(s().AutoSaveNo, 1);
  EXPECT_TRUE(QFileInfo::exists(s().FileName));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(s().FileName).dir().filePath("savedata 1.qvd")));
  // How long the window was blocked: one time-out at most, one refused transfer.
  EXPECT_EQ(sim.clockMs() - clockAtFault, c.blockedMs);
  EXPECT_EQ(sim.refusedTransfers(), 1);
}

using la7090sim::Fault;
INSTANTIATE_TEST_SUITE_P(
    Faults, DeadInstrument,
    ::testing::Values(
        DeadInstrumentCase{"UnpluggedBeforeTheStart", Fault::Unplugged, 0, Strikes::InTheStart, Reports::Start, 0},
        DeadInstrumentCase{"TimesOutDuringTheStart", Fault::TimesOut, 3, Strikes::InTheStart, Reports::Start, 1000},
        DeadInstrumentCase{"UnpluggedInTheWait", Fault::Unplugged, 4, Strikes::InTheWait, Reports::Status, 0},
        DeadInstrumentCase{"TimesOutInTheWait", Fault::TimesOut, 4, Strikes::InTheWait, Reports::Status, 1000},
        DeadInstrumentCase{"StatusReadFails", Fault::StatusReadFails, 1, Strikes::InTheWait, Reports::Status, 0},
        DeadInstrumentCase{"UnpluggedInTheReadOut", Fault::Unplugged, 6, Strikes::InTheReadOut, Reports::ReadOut, 0},
        DeadInstrumentCase{"TimesOutInTheReadOut", Fault::TimesOut, 6, Strikes::InTheReadOut, Reports::ReadOut,
                           1000},
        // The last group fails: the three read before it must not land either.
        DeadInstrumentCase{"LastBulkReadFails", Fault::BulkReadFails, 3, Strikes::InTheReadOut, Reports::ReadOut, 0},
        DeadInstrumentCase{"ShortBulkRead", Fault::ShortBulkRead, 0, Strikes::InTheReadOut, Reports::ReadOut, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// "go" clicked again while a run waits: when the instrument gives out under
// the second run, the first one ends too, without asking the instrument
// again, and the user is told once.
TEST_F(SimulatedRun, InstrumentGoneUnderASecondRunEndsBothWithOneMessage) {
  s().Capture = 1;
  waitForForcedTrigger();
  const std::size_t boxes = program->dialogs().msgBoxes().size();
  program->dialogs().answerMsgBox(forms::vbOK);
  duringWait(1, [&] { click(main(), "go"); });
  int pollsAtFault = 0;
  driver->afterStart = [&] {
    if (driver->pass() != 2) return;
    sim.setFault(la7090sim::Fault::Unplugged);
    pollsAtFault = driver->polls;
  };
  click(main(), "go");

  EXPECT_EQ(driver->starts.size(), 2u);
  EXPECT_EQ(driver->polls, pollsAtFault + 1);
  EXPECT_EQ(driver->lastStatus, LA7090_STATUS_NO_ANSWER);
  EXPECT_TRUE(driver->ends.empty());
  EXPECT_EQ(program->dialogs().msgBoxes().size(), boxes + 1);
  EXPECT_EQ(main().Text21->Text(), "");
  EXPECT_EQ(main().Toolbar1->Buttons("go").Value(), 0);
}

}  // namespace
