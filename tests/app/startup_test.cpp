// The start-up in demo mode, the record rule, the model dialog's results,
// reset, shutdown, the timers and the desktop entries of the Help menu.

#include "support/startup.h"
#include "display/color.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/trig.h"
#include "shell/mdi_sdi.h"
#include "shell/qvd83.h"
#include "shell/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using o7090::test::ModelAnswer;
using o7090::test::ProgramEnded;
using o7090::test::Startup;
using o7090::test::StartupOptions;

// Unsigned, because 3072 * MB is beyond the range of a signed 32-bit integer.
constexpr std::uint32_t MB = 1u << 20;

// The default memory, 1024 MB at half load, is large enough not to limit the records, so tests
// that leave the offer unticked get two records.
StartupOptions withModel(ModelAnswer model, MemoryStatus memory = {1024 * MB, 50}) {
  StartupOptions options;
  options.model = std::move(model);
  options.memory = memory;
  return options;
}

TEST(Startup, DemoModeStartsOnTheOneGigahertzBoardWithTwoRecords) {
  Startup program;
  ProgramState& s = program.state();
  Qvd83& main = program.main();

  // Checked with ASSERT because the next line takes the first box. A single box means that Cancel
  // ended the search without a second try.
  ASSERT_EQ(program.dialogs().msgBoxes().size(), 1u);
  const auto& box = program.dialogs().msgBoxes()[0];
  EXPECT_EQ(box.title, "Reset Hardware");
  EXPECT_EQ(box.buttons & 7, forms::vbRetryCancel);
  EXPECT_EQ(box.prompt,
            "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\nNo Any Port be connected\r\n\nPress 'Cancel button' "
            "for Demo mode");

  EXPECT_EQ(s.MemCode, BoardClass::Ghz1);
  EXPECT_EQ(s.MemCodeArr(0), BoardClass::Ghz1);
  // Demo mode sets the marker but no type, which stands for one board; that is why the last
  // channel is 31.
  EXPECT_EQ(s.LAPorts(LAPortsIndex::Board2Type), 0);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::Board2Present), Board2Answered);
  EXPECT_EQ(s.MaxCh, 31);
  // MaxRec is the index of the last record, so 1 means two records.
  EXPECT_EQ(s.MaxRec, 1);
  EXPECT_EQ(s.MonitorMode, 255);
  EXPECT_EQ(s.OSType, 2);
  EXPECT_EQ(main.Caption(), "LA-7050-G512 (1 GHz, 4 Mega Memory,512 levels)");
  EXPECT_EQ(s.AppPath, program.programFolder());
  // The current folder is reported with symbolic links resolved, so the expected path is resolved
  // as well.
  EXPECT_EQ(QDir::currentPath(), QDir(program.programFolder()).canonicalPath());
  EXPECT_EQ(s.FileName, "la7090.ini");
  EXPECT_EQ(s.Updating, 0);
  EXPECT_EQ(s.CurWin, 0);

  // Four windows, 0 and 1 in use, only window 0 shown, all inside the main window.
  for (int w = 0; w <= 3; ++w) {
    form1& window = program.timingWindow(w);
    EXPECT_EQ(window.mdiParent(), &main);
    // The tag holds the window's index as text and is set only up to MaxRec; the two spare windows
    // keep it empty.
    EXPECT_EQ(window.Tag(), w <= 1 ? QString::number(w) : QString());
    EXPECT_EQ(window.Visible(), w == 0);
  }
  EXPECT_EQ(s.TimingWin(4), nullptr);
  // Captions count from 1 while windows count from 0. Only the first 14 characters are fixed here;
  // what follows is left open.
  EXPECT_EQ(program.timingWindow(0).Caption().left(14), "Timing view  1");
  // Window 1 is hidden at this point, so these values show that the start-up prepares every window
  // in use and not just the visible one.
  EXPECT_EQ(s.CursorPos(1, CursorKind::A), 80);
  EXPECT_EQ(s.CursorPos(1, CursorKind::B), 560);
  EXPECT_EQ(s.CursorPos(1, CursorKind::T), 320);
  EXPECT_EQ(s.CursorPos(1, CursorKind::RowsShown), 69);
  EXPECT_EQ(s.CursorPos(1, CursorKind::TrigDelay), 80000);
  EXPECT_EQ(s.ZoomFactor(1), 1.f);
  EXPECT_EQ(s.ZoomFactor(2), 0.f);  // windows above MaxRec are not initialised
  EXPECT_EQ(s.TimingShown(0), "True");
  EXPECT_EQ(s.TimingShown(1), "False");

  // Menus fitted to two records and one board.
  for (int w = 0; w < 10; ++w) EXPECT_EQ(main.munTiming(w).Visible(), w <= 1) << w;
  EXPECT_TRUE(main.mnuPrintOut(0).Visible());
  // Items from 2 on stand for the records in order, item 2 for record 0. With two records, items 2
  // and 3 remain.
  for (int item = 2; item <= 11; ++item) EXPECT_EQ(main.mnuPrintOut(item).Visible(), item <= 3) << item;
  EXPECT_EQ(main.data2timing->Caption(), "Data1- 2 to timing by &point");
  EXPECT_EQ(main.data2timingbyauto->Caption(), "Data1- 2 to timing by &auto");
  // Entry 3 is the LVDS clock, offered only when the two-board marker is missing. The list entry
  // checked next follows the same rule.
  EXPECT_FALSE(main.mnurising(3).Visible());
  EXPECT_EQ(forms::Instance<Form2>::get().Combo2->List(4), "");
  EXPECT_FALSE(main.sbStatusBar->Visible());
  EXPECT_EQ(main.Text7->Text(), "AND");
  EXPECT_EQ(main.Text6(3).Text(), "XXXXXXXX");
  EXPECT_EQ(forms::Instance<Form2>::get().Text2(0).Text(), "XXXXXXXX");
  trig& trigger = forms::Instance<trig>::get();
  EXPECT_FALSE(trigger.Visible());
  // Both boxes of a row share one place, so showing one in place of the other does not shift the
  // layout.
  EXPECT_EQ(trigger.Combo6(7).Left(), trigger.Combo2(7).Left());
  EXPECT_EQ(trigger.Combo6(7).Top(), trigger.Combo2(7).Top());

  // The capture memory of two records of the 1 GHz board.
  EXPECT_EQ(s.CapBuf.extent(1), 1025u);
  // The last dimension counts records and is MaxRec + 1. It must follow MaxRec, which is used as
  // the highest record index.
  EXPECT_EQ(s.CapBuf.extent(3), 2u);
  // The colours of the design are the colour tables' start.
  form1& first = program.timingWindow(0);
  EXPECT_EQ(s.Scolor(ScolorRole::CursorA), first.Label1->ForeColor());
  EXPECT_EQ(s.Scolor(ScolorRole::FirstRow + 69), first.Text1(69).ForeColor());
  EXPECT_EQ(s.Scolor(ScolorRole::TimingBackground), first.Picture1->BackColor());
  EXPECT_EQ(s.UserColor(47), forms::Instance<Color>::get().CommandColor(47).BackColor());
}

// Memory, load and the tick box decide the records; the dialog shows the memory.
struct RecordCase {
  std::uint32_t totalBytes;
  std::uint32_t load;
  bool ticked;
  std::int32_t maxRec;
  const char* memoryText;
  const char* availableText;
  // The offer names the count the memory would allow and does not depend on the tick.
  const char* offer;
};

class RecordRuleAtStartup : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordRuleAtStartup, DecidesMaxRecAndCaptionsTheDialog) {
  const RecordCase& c = GetParam();
  // The captions are copied while the dialog is open, because it is unloaded by the time Startup
  // has been built. The hook writes to these locals by reference.
  QString memoryText, availableText, offer;
  ModelAnswer model;
  model.moreRecords = c.ticked;
  model.whileOpen = [&](MDI_SDI& dialog) {
    memoryText = dialog.Label1->Caption();
    availableText = dialog.Label4->Caption();
    offer = dialog.Check2->Caption();
  };
  Startup program(withModel(model, {c.totalBytes, c.load}));
  EXPECT_EQ(program.state().MaxRec, c.maxRec);
  EXPECT_EQ(memoryText, c.memoryText);
  EXPECT_EQ(availableText, c.availableText);
  EXPECT_EQ(offer, c.offer);
  EXPECT_EQ(program.state().CapBuf.extent(3), static_cast<std::size_t>(c.maxRec + 1));
}

// The count depends on size and load together. 200 MB gives two records, 201 MB four and 501 MB
// ten. At 1024 MB, 40 percent available is about 410 MB and gives ten, while 39 percent is about
// 399 MB and gives four. 300 MB with 20 percent available leaves 60 MB and falls back to two.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordRuleAtStartup,
    ::testing::Values(RecordCase{200 * MB, 0, true, 1, "System memory size is 204,800KB", "Available memory  is 100%",
                                 " Open  2 timings when it has enough available memory."},
                      RecordCase{201 * MB, 0, true, 3, "System memory size is 205,824KB", "Available memory  is 100%",
                                 " Open  4 timings when it has enough available memory."},
                      RecordCase{501 * MB, 0, true, 9, "System memory size is 513,024KB", "Available memory  is 100%",
                                 " Open  10 timings when it has enough available memory."},
                      RecordCase{600 * MB, 50, true, 3, "System memory size is 614,400KB", "Available memory  is 50%",
                                 " Open  4 timings when it has enough available memory."},
                      RecordCase{1024 * MB, 60, true, 9, "System memory size is 1,048,576KB",
                                 "Available memory  is 40%", " Open  10 timings when it has enough available memory."},
                      RecordCase{1024 * MB, 61, true, 3, "System memory size is 1,048,576KB",
                                 "Available memory  is 39%", " Open  4 timings when it has enough available memory."},
                      RecordCase{300 * MB, 80, true, 1, "System memory size is 307,200KB", "Available memory  is 20%",
                                 " Open  2 timings when it has enough available memory."},
                      // Unticked: two records, though the offer names the memory's count.
                      RecordCase{1024 * MB, 0, false, 1, "System memory size is 1,048,576KB",
                                 "Available memory  is 100%", " Open  10 timings when it has enough available memory."},
                      RecordCase{3072 * MB, 0, true, 9, "System memory size is 3,145,728KB",
                                 "Available memory  is 100%", " Open  10 timings when it has enough available memory."},
                      // More than 4 GiB reads as the largest 32-bit size.
                      RecordCase{0xFFFFFFFFu, 0, true, 9, "System memory size is 4,194,303KB",
                                 "Available memory  is 100%",
                                 " Open  10 timings when it has enough available memory."}));

// What the model dialog leaves behind.
struct DialogCase {
  const char* name;
  ModelAnswer answer;
  std::uint8_t memCode;
  std::uint8_t board2Type;
  // Set to 128 by every answer but the LVDS one, which leaves 0. The caption, the clock menu and
  // the clock list follow this value.
  std::uint8_t board2Present;
  std::int32_t maxCh;
  const char* caption;
};

class ModelDialogResults : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ModelDialogResults, LeaveTheModel) {
  const DialogCase& c = GetParam();
  Startup program(withModel(c.answer));
  const ProgramState& s = program.state();
  EXPECT_EQ(s.MemCode, c.memCode);
  EXPECT_EQ(s.MemCodeArr(0), c.memCode);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::Board2Type), c.board2Type);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::Board2Present), c.board2Present);
  EXPECT_EQ(s.MaxCh, c.maxCh);
  EXPECT_EQ(program.main().Caption(), c.caption);
  // The LVDS clock is offered exactly without the two-board marker.
  EXPECT_EQ(program.main().mnurising(3).Visible(), c.board2Present != Board2Answered);
  // Entry 4 must be empty, not merely unselected, when the LVDS clock is not offered.
  EXPECT_EQ(forms::Instance<Form2>::get().Combo2->List(4), c.board2Present != Board2Answered ? "LVDS0" : "");
}

// A value of -1 leaves that group of choices unclicked. Models 0, 1 and 2 are 250 MHz, 500 MHz and
// 1 GHz; levels 0, 1 and 2 are 512, 8 and 2; boards 0 is the LVDS board and 1 the pair.
ModelAnswer answer(int model, int levels, int boards, bool closeByFrame = false) {
  ModelAnswer a;
  a.model = model;
  a.triggerLevels = levels;
  a.boards = boards;
  a.closeByFrame = closeByFrame;
  return a;
}

// The type of the second board follows the model: a pair at 250 MHz gets 4 and a pair at 500 MHz
// gets 2. The last row makes the same clicks as the 250 MHz pair but must end like the untouched
// dialog.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelDialogResults,
    ::testing::Values(
        DialogCase{"Untouched", answer(-1, -1, -1), 19, 0, 128, 31, "LA-7050-G512 (1 GHz, 4 Mega Memory,512 levels)"},
        DialogCase{"TwoPiece250", answer(0, -1, 1), 17, 4, 128, 63, "LA-7090-K512 (250 MHz, 256 K Memory,512 levels)"},
        DialogCase{"TwoPiece500", answer(1, 1, 1), 18, 2, 128, 63, "LA-7090-M8 (500 MHz, 1 Mega Memory,8 levels)"},
        DialogCase{"Lvds500", answer(1, 0, 0), 18, 0, 0, 31, "LA-7050LVDS-M512 (500 MHz, 1 Mega Memory,512 levels)"},
        DialogCase{"OneGigTwoLevels", answer(2, 2, -1), 19, 0, 128, 31, "LA-7050-G2 (1 GHz, 4 Mega Memory,2 levels)"},
        // Closed by its frame: the 1 GHz board alone, whatever was clicked.
        DialogCase{"ClosedByFrame", answer(0, -1, 1, true), 19, 0, 128, 31,
                   "LA-7050-G512 (1 GHz, 4 Mega Memory,512 levels)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing by the frame discards the clicked model but not the tick. With 1024 MB free the tick
// gives ten records, so MaxRec is 9, and the dialog still reports "OK".
TEST(ModelDialog, ClosedByItsFrameStillCountsItsTickedOffer) {
  ModelAnswer model = answer(-1, -1, -1, true);
  model.moreRecords = true;
  Startup program(withModel(model, {1024 * MB, 0}));
  EXPECT_EQ(program.state().MaxRec, 9);
  EXPECT_EQ(program.state().FormDone, "OK");
}

TEST(ModelDialog, FreeWindowsMakeTheMainWindowAStrip) {
  ModelAnswer model;
  model.freeWindows = true;
  Startup program(withModel(model));
  Qvd83& main = program.main();
  EXPECT_EQ(program.state().MonitorMode, 0);
  // Without a parent the timing windows stand on the desktop, which is why the main window has
  // nothing to cascade or arrange.
  EXPECT_EQ(program.timingWindow(0).mdiParent(), nullptr);
  EXPECT_TRUE(program.timingWindow(0).Visible());
  EXPECT_EQ(main.WindowState(), forms::vbNormal);
  EXPECT_EQ(main.Left(), 0);
  EXPECT_EQ(main.Top(), 0);
  // Both widths are turned into pixels first, since a window can only be a whole number of pixels
  // wide and the twips may differ by the rounding.
  EXPECT_EQ(forms::twipsToPixels(main.Width()), forms::twipsToPixels(14000));
  EXPECT_LT(main.Height(), 3000);  // as low as its menu bar and toolbar allow
  EXPECT_FALSE(main.windowCascade->Enabled());
  EXPECT_FALSE(main.windowArrangeIcons->Enabled());
}

TEST(ModelDialog, IsShownInItsDesignStateAndGoneAfterTheStartup) {
  // Both start with the value that fails, so a dialog that never opens cannot pass.
  bool demoChoices = false, preselected = true;
  ModelAnswer model;
  model.whileOpen = [&](MDI_SDI& dialog) {
    demoChoices = dialog.Frame1->Visible() && dialog.Frame3->Visible() && dialog.Option1(2).Visible();
    preselected = dialog.Option1(0).Value() || dialog.Option2(0).Value() || dialog.Option4(0).Value() ||
                  dialog.Check2->Value() != 0;
  };
  Startup program(withModel(model));
  EXPECT_TRUE(demoChoices);
  EXPECT_FALSE(preselected);
  // The form must be unloaded, not just hidden, so that a later Reset gets a new dialog in its
  // design state.
  EXPECT_FALSE(forms::Instance<MDI_SDI>::loaded());
}

TEST(Startup, WritesTheDemonstrationPatternIntoRecordZero) {
  StartupOptions options;
  options.model.moreRecords = true;
  Startup program(options);
  const CaptureMemory& buf = program.state().CapBuf;
  // Samples are stored in blocks of 1024, so a number is split into offset and block: sample 4160
  // is offset 64 of block 4.
  const auto sample = [&](int s, int p, int r = 0) { return buf(s % 1024, s / 1024, p, r); };
  EXPECT_EQ(sample(0, 0), 40);
  EXPECT_EQ(sample(63, 0), 40);
  // The value rises by one after 64 samples. From 40 to 104 there are 65 values, which would fill
  // samples 0 to 4159; sample 4160 still holds 104 and the next one is empty.
  EXPECT_EQ(sample(64, 0), 41);
  EXPECT_EQ(sample(4160, 0), 104);
  EXPECT_EQ(sample(4161, 0), 0);
  EXPECT_EQ(sample(49, 1), 0);
  // Each step in the third index starts the pattern 50 samples later: index 1 starts at sample 50,
  // and index 15 starts at 750 and ends at 4910.
  EXPECT_EQ(sample(50, 1), 40);
  EXPECT_EQ(sample(50 * 15 + 4160, 15), 104);
  EXPECT_EQ(sample(100, 0, 1), 0);  // other records stay empty
}

// ---- Reset ----------------------------------------------------------------

TEST(Reset, RebuildsRecordsMemoryAndWindowsTogetherAfterTheDialog) {
  Startup program;  // two records
  ProgramState& s = program.state();
  // A QPointer turns null when its widget is deleted, so the test can ask for the old window later
  // without touching freed memory.
  QPointer<QWidget> oldWindow(program.timingWindow(0).window());
  const std::size_t oldBlocks = s.CapBuf.extent(3);
  // A mark in record 1, which exists before and after the reset, shows whether the memory was
  // really replaced.
  s.CapBuf(5, 0, 0, 1) = 7;

  StartupOptions next;
  next.model.moreRecords = true;
  next.memory = {1024 * MB, 0};
  // These start with values that the checks below reject, so they pass only if the hook has run.
  std::int32_t maxRecDuringDialog = -1;
  std::size_t recordsDuringDialog = 0;
  bool oldWindowsDuringDialog = false;
  // While the dialog is open, the count, the memory and the windows must still be the old ones. If
  // one changed ahead of the others, a redraw behind the dialog could index a record or window
  // that is not there.
  next.model.whileOpen = [&](MDI_SDI&) {
    maxRecDuringDialog = s.MaxRec;
    recordsDuringDialog = s.CapBuf.extent(3);
    oldWindowsDuringDialog = s.TimingWin(0)->window() == oldWindow.data() && s.TimingWin(4) == nullptr;
  };
  program.reset(next);

  EXPECT_EQ(maxRecDuringDialog, 1);
  EXPECT_EQ(recordsDuringDialog, oldBlocks);
  EXPECT_TRUE(oldWindowsDuringDialog);
  EXPECT_EQ(s.MaxRec, 9);
  EXPECT_EQ(s.CapBuf.extent(3), 10u);
  EXPECT_EQ(s.CapBuf(5, 0, 0, 1), 0);  // the earlier capture is gone
  // A reset also requests a stop, so that a capture still running does not go on into the new
  // memory.
  EXPECT_EQ(s.StopReq, 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(oldWindow.isNull());  // deleted, not kept with a stale index
  // The new windows carry the indexes 0 to 9, and none keeps the empty tag that spare windows have
  // after a two-record start.
  for (int w = 0; w <= 9; ++w) EXPECT_EQ(program.timingWindow(w).Tag(), QString::number(w));
  for (int item = 2; item <= 11; ++item) EXPECT_TRUE(program.main().mnuPrintOut(item).Visible()) << item;
  for (int w = 0; w < 10; ++w) EXPECT_TRUE(program.main().munTiming(w).Visible()) << w;
  EXPECT_EQ(program.dialogs().msgBoxes().size(), 2u);  // detection asked again
}

TEST(Reset, TimersGoAndResetWaitWhileTheStartupRuns) {
  Startup program;
  Qvd83& main = program.main();
  StartupOptions next;
  // The hook runs inside the start-up, so each of these calls arrives while records and windows
  // are being replaced and must return without doing its work.
  next.model.whileOpen = [&](MDI_SDI&) {
    main.Timer1->Tick();
    main.Timer3->Tick();
    main.menureset_Click();  // a second Reset would ask detection again
    main.Toolbar1_ButtonClick(main.Toolbar1->Buttons("go"));
  };
  program.reset(next);
  // Outside the start-up a tick of Timer3 sets this to 1, so 0 shows that the tick was held back.
  EXPECT_EQ(program.state().AutoTrigDue, 0);
  // One box from the first start and one from this reset; a nested reset would have added a third.
  EXPECT_EQ(program.dialogs().msgBoxes().size(), 2u);
  // A tick that does its work sets the interval to 0. Finding 3000 and an enabled timer shows that
  // the redraw is still to come.
  EXPECT_EQ(main.Timer1->Interval(), 3000);
  EXPECT_TRUE(main.Timer1->Enabled());
}

TEST(Reset, ShowsAndEnablesAgainWhatTheLastModelHid) {
  StartupOptions sdiLvds;
  sdiLvds.model = answer(0, -1, 0);  // 250 MHz LVDS board: no mode row, no second threshold
  sdiLvds.model.freeWindows = true;
  Startup program(sdiLvds);
  Form2& form2 = forms::Instance<Form2>::get();
  Qvd83& main = program.main();
  EXPECT_FALSE(form2.Combo7->Visible());
  EXPECT_FALSE(form2.VScroll2(1).Visible());
  EXPECT_TRUE(form2.Combo8->Visible());
  // A board with a single mode has one entry, and its box is hidden because there is nothing to
  // choose.
  EXPECT_EQ(form2.Combo7->ListCount(), 1);

  StartupOptions mdiTwoBoards;
  mdiTwoBoards.model = answer(2, -1, 1);
  // The same Form2 object serves both models, so whatever the first one hid must be shown again
  // explicitly. The 1 GHz pair needs the mode box and the second threshold.
  program.reset(mdiTwoBoards);
  EXPECT_TRUE(form2.Combo7->Visible());
  EXPECT_TRUE(form2.VScroll2(1).Visible());
  EXPECT_TRUE(form2.Label1(1).Visible());
  EXPECT_FALSE(form2.Combo8->Visible());
  EXPECT_TRUE(main.windowCascade->Enabled());
  EXPECT_EQ(main.WindowState(), forms::vbMaximized);
  EXPECT_EQ(program.timingWindow(0).mdiParent(), &main);
  // An ASSERT, because entry 2 is read next. The three entries are the 1 GHz modes, and the last
  // leaves 16 channels.
  ASSERT_EQ(form2.Combo7->ListCount(), 3);
  EXPECT_EQ(form2.Combo7->List(2), "16 channels");

  program.reset(sdiLvds);  // back to one mode: exactly one entry
  EXPECT_EQ(form2.Combo7->ListCount(), 1);
  EXPECT_EQ(form2.Combo7->List(0), "32 channels");
}

// ---- Timers -----------------------------------------------------------------

TEST(Timers, ArmedAtTheEndOfTheStartupAndOneShot) {
  Startup program;
  Qvd83& main = program.main();
  ProgramState& s = program.state();
  EXPECT_TRUE(main.Timer1->isRunning());
  EXPECT_EQ(main.Timer1->Interval(), 3000);
  EXPECT_TRUE(main.Timer2->isRunning());
  EXPECT_EQ(main.Timer2->Interval(), 30000);
  // Enabled and running are different things: a timer with interval 0 is enabled but does not run,
  // and setting an interval starts it.
  EXPECT_TRUE(main.Timer3->Enabled());
  EXPECT_FALSE(main.Timer3->isRunning());  // idle until the run arms it

  // Any value but 0 will do; the redraw sets it back to 0, which makes the redraw visible here.
  s.Updating = 33;
  // Window 1 is made current to show that redrawing the windows leaves the user's choice of window
  // as it was.
  s.CurWin = 1;
  main.Timer1->Tick();
  EXPECT_FALSE(main.Timer1->isRunning());
  EXPECT_EQ(main.Timer1->Interval(), 0);
  EXPECT_EQ(s.Updating, 0);  // the redraw ran
  EXPECT_EQ(s.CurWin, 1);

  main.Timer2->Tick();
  // Timer2 is switched off as well as set to 0, so giving it an interval alone would not start it
  // again.
  EXPECT_FALSE(main.Timer2->Enabled());
  EXPECT_EQ(main.Timer2->Interval(), 0);

  // Stands in for the run arming the timer. The tick then raises the flag and clears the interval,
  // so each arming gives one trigger.
  main.Timer3->setInterval(500);
  main.Timer3->Tick();
  EXPECT_EQ(s.AutoTrigDue, 1);
  EXPECT_EQ(main.Timer3->Interval(), 0);
  EXPECT_FALSE(main.Timer3->isRunning());
}

// ---- Shutdown ---------------------------------------------------------------

TEST(Shutdown, ExitPowersOffAndEndsWithTheParameterWindowRestored) {
  Startup program;
  // Loads the colour window, so that its absence after the exit means it was unloaded.
  forms::Instance<Color>::get();
  Form2& form2 = forms::Instance<Form2>::get();
  form2.Show();
  form2.setWindowState(forms::vbMinimized);
  try {
    program.main().fileexit_Click();
    // Reached only if the exit handler returns. The exception is caught by hand because its exit
    // code is checked as well.
    FAIL() << "the program did not end";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 0);
  }
  // Comparing the whole list shows that power-off was called once and with 0; a second call would
  // fail.
  EXPECT_EQ(program.powerOffs(), std::vector<std::int32_t>{0});
  EXPECT_FALSE(forms::Instance<Color>::loaded());
  EXPECT_EQ(form2.WindowState(), forms::vbNormal);
  // The start-up leaves the bare name "la7090.ini" here. At exit it is the full path in the
  // program folder, so the settings do not depend on the current folder.
  EXPECT_EQ(program.state().FileName, QDir(program.programFolder()).filePath("la7090.ini"));
}

TEST(Shutdown, ClosingTheMainWindowMovesTheWindowsInUseToTheTop) {
  StartupOptions options;
  options.model.freeWindows = true;
  Startup program(options);
  // Every window starts away from the corner, so each coordinate that changes or stays can be told
  // apart below.
  for (int w = 0; w <= 3; ++w) program.timingWindow(w).Move(3000, 2010);
  int cancel = 0;
  EXPECT_THROW(program.main().MDIForm_Unload(cancel), ProgramEnded);
  EXPECT_EQ(program.powerOffs().size(), 1u);
  EXPECT_EQ(program.timingWindow(0).Left(), 0);
  EXPECT_EQ(program.timingWindow(0).Top(), 0);
  // Window 1 moves to the top but keeps its left position, unlike window 0, which goes to the
  // corner.
  EXPECT_EQ(program.timingWindow(1).Left(), 3000);
  EXPECT_EQ(program.timingWindow(1).Top(), 0);
  EXPECT_EQ(program.timingWindow(2).Top(), 2010);  // never used, not moved
}

// ---- Placing dialogs --------------------------------------------------------------

TEST(ModelSetup, SetFormPosPlacesADialogAndRestoresTheParameterWindow) {
  Startup program;
  Form2& form2 = forms::Instance<Form2>::get();
  form2.Show();
  form2.setWindowState(forms::vbMinimized);
  forms::Form dialog("frmExcel");
  dialog.Show();
  SetFormPos(dialog, 400, 200, TopMostOn);
  // Placing another dialog brings the minimised parameter window back, a side effect that callers
  // of SetFormPos must expect.
  EXPECT_EQ(form2.WindowState(), forms::vbNormal);
  // The position is passed in pixels, but forms report theirs in twips, so the expected values are
  // converted.
  EXPECT_EQ(dialog.Left(), forms::pixelsToTwips(400));
  EXPECT_EQ(dialog.Top(), forms::pixelsToTwips(200));
  EXPECT_TRUE(dialog.TopMost());
  SetTopMost(dialog, 100, 120, 1);  // neither on nor off: the flag stays
  EXPECT_TRUE(dialog.TopMost());
  // The position is applied even when the last argument leaves the topmost flag alone.
  EXPECT_EQ(dialog.Left(), forms::pixelsToTwips(100));
  SetTopMost(dialog, 100, 120, TopMostOff);
  EXPECT_FALSE(dialog.TopMost());
}

// ---- Help menu ----------------------------------------------------------------

TEST(HelpMenu, OpensThePagesWithTheDesktop) {
  Startup program;
  program.main().Help_Topics_Click();
  program.main().Tarvinwebsite_Click();
  // The addresses are recorded by the scripted dialogs, so the order and number of requests can be
  // checked.
  const auto& urls = program.dialogs().openedUrls();
  ASSERT_EQ(urls.size(), 2u);
  // The manual is looked for beside the program and opened as a local file, so the path must be
  // turned into a file URL.
  EXPECT_EQ(urls[0], QUrl::fromLocalFile(QDir(program.programFolder()).filePath("manual.htm")));
  EXPECT_EQ(urls[1].scheme(), "http");
}

}  // namespace
