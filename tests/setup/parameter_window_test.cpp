// The parameter window's rows and the toolbar's boxes and bars: they mirror
// each other without echo, mark the settings changed where a waiting capture
// must start again, and leave everything as it is for a list with nothing
// selected; the delay row, the memory row's zoom limit, the older board's
// word boxes and the opening of the window.

#include "fixture.h"

#include "setup/setup.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace o7090::test;

// Counts the events of one control.
template <class... A>
void countEvents(std::function<void(A...)>& event, int& count) {
  // The handler already on the event is copied before the slot is overwritten, so the new one can
  // still run it and the control behaves as before. The copy is held by value but `count` by
  // reference, so the counter must exist for as long as the event can fire.
  auto previous = event;
  event = [previous, &count](A... args) {
    // Counting comes first, so an event raised again from inside the old handler is counted too;
    // that is how an echo shows up as 2.
    ++count;
    if (previous) previous(args...);
  };
}

// One row of the table: a single change on one side and what both sides must hold afterwards. The
// accessors take the windows as arguments because the controls exist only once the test body has
// started a program.
struct MirrorCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // The control the user changes and the one that mirrors it: their events.
  std::function<std::function<void()>&(Qvd83&, Form2&)> source;
  // Returns a reference, as `source` does, so that countEvents can replace the handler in place;
  // the lambdas below need their `-> auto&` for this, since plain deduction would return a copy.
  std::function<std::function<void()>&(Qvd83&, Form2&)> mirror;
  std::function<void(Qvd83&, Form2&)> change;
  std::function<void(Qvd83&, Form2&, const ProgramState&)> check;
  // Whether ParamChanged must end at 1 rather than stay 0; it is false just for the two capture
  // mode rows.
  bool marksChanged;
};

// Holds no state of its own: each case starts a fresh program in the test body, so no setting
// carries over from one row to the next.
class Mirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mirror, BothSidesFollowOnceAndTheSettingIsStored) {
  const MirrorCase& c = GetParam();
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  Form2& form2 = parameterWindow();
  int sourceEvents = 0, mirrorEvents = 0;
  // The counters go on after the start, so events raised while the program comes up are not
  // counted.
  countEvents(c.source(main, form2), sourceEvents);
  countEvents(c.mirror(main, form2), mirrorEvents);
  // Cleared last before the change, so that a 1 found afterwards comes from the change itself.
  s.ParamChanged = 0;

  c.change(main, form2);

  // Exactly one event on each side: 0 on the mirror would mean it did not follow, and 2 on the
  // source that the mirror wrote back and set it off again.
  EXPECT_EQ(sourceEvents, 1);
  EXPECT_EQ(mirrorEvents, 1);
  c.check(main, form2, s);
  EXPECT_EQ(s.ParamChanged, c.marksChanged ? 1 : 0);
  // The guard must be down again after the change; left raised, it would keep guarded handlers
  // from acting on the next one.
  EXPECT_EQ(s.Updating, 0);
}

// The trigger word masks' columns of byte 2 of word 0, channels 23 to 16.
QString byteTwoOfWordZero(const ProgramState& s) {
  // Columns run from the highest channel down: column 45 is channel 23 and column 52 is channel
  // 16, so the string reads in the same order as the text of the word box.
  QString columns;
  for (int col = 45; col <= 52; ++col) columns += QChar(s.TrigWordMask(col, 0));
  return columns;
}

// The rows come in pairs, one starting at the toolbar and one at the parameter window, so each
// link is tried in both directions.
INSTANTIATE_TEST_SUITE_P(
    Table, Mirror,
    ::testing::Values(
        MirrorCase{"ToolbarThreshold", [](Qvd83& m, Form2&) -> auto& { return m.VScroll1->Change;
}  // namespace
, [](Qvd83&, Form2& f) -> auto& { return f.VScroll2(0).Change; }
, [](Qvd83& m, Form2&) { m.VScroll1->setValue(100); },
    [](Qvd83& m, Form2& f, const ProgramState& s) {
      // A higher bar position means a lower voltage. The positions tested in this file fit 1.9 V
      // less 25 mV a step: 100 gives -0.6 V, 36 gives 1 V and 120 gives -1.1 V.
      EXPECT_EQ(s.v_tshd(0), 100);
      EXPECT_EQ(f.VScroll2(0).Value(), 100);
      EXPECT_EQ(f.Label1(0).Caption(), "-0600.mV");
      EXPECT_EQ(m.Text1->Text(), "-0600.mV");
    },
    true
}
, MirrorCase{"ParameterThreshold", [](Qvd83&, Form2& f) -> auto& {return f.VScroll2(0).Change;
}
, [](Qvd83& m, Form2&) -> auto& { return m.VScroll1->Change; }
, [](Qvd83&, Form2& f) { f.VScroll2(0).setValue(36); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(s.v_tshd(0), 36);
      EXPECT_EQ(m.VScroll1->Value(), 36);
      EXPECT_EQ(m.Text1->Text(), "01.V");
    },
    true
}
, MirrorCase{"ToolbarCaptureMode", [](Qvd83& m, Form2&) -> auto& {return m.VScroll3->Change;
}
, [](Qvd83&, Form2& f) -> auto& { return f.Combo4->Click; }
, [](Qvd83& m, Form2&) { m.VScroll3->setValue(1); },
    [](Qvd83& m, Form2& f, const ProgramState& s) {
      EXPECT_EQ(s.Capture, 1);
      EXPECT_EQ(f.Combo4->ListIndex(), 1);
      EXPECT_EQ(m.Text3->Text(), "Normal");
    },
    false
}
,
    // "Auto" chosen while a capture waits for its trigger does not stop the wait.
    MirrorCase{"ParameterCaptureMode", [](Qvd83&, Form2& f) -> auto& {return f.Combo4->Click;
}
, [](Qvd83& m, Form2&) -> auto& { return m.VScroll3->Change; }
, [](Qvd83&, Form2& f) { f.Combo4->setListIndex(0); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(s.Capture, 0);
      EXPECT_EQ(m.VScroll3->Value(), 0);
      EXPECT_EQ(m.Text3->Text(), "Single");
    },
    false
}
, MirrorCase{"ToolbarMemory", [](Qvd83& m, Form2&) -> auto& {return m.VScroll4->Change;
}
, [](Qvd83&, Form2& f) -> auto& { return f.Combo3(0).Click; }
, [](Qvd83& m, Form2&) { m.VScroll4->setValue(1); },
    [](Qvd83& m, Form2& f, const ProgramState& s) {
      EXPECT_EQ(f.Combo3(0).ListIndex(), 1);
      EXPECT_EQ(s.Depth, 1);
      EXPECT_EQ(m.Text4->Text(), "1Mega");
    },
    true
}
, MirrorCase{"ParameterMemory", [](Qvd83&, Form2& f) -> auto& {return f.Combo3(0).Click;
}
, [](Qvd83& m, Form2&) -> auto& { return m.VScroll4->Change; }
, [](Qvd83&, Form2& f) { f.Combo3(0).setListIndex(1); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(m.VScroll4->Value(), 1);
      // The entry shown as "1Mega" is the binary million, 1024 * 1024 samples.
      EXPECT_EQ(s.MemSize, 1048576);
    },
    true
}
, MirrorCase{"ToolbarRate", [](Qvd83& m, Form2&) -> auto& {return m.VScroll5->Change;
}
, [](Qvd83&, Form2& f) -> auto& { return f.Combo1(2).Click; }
, [](Qvd83& m, Form2&) { m.VScroll5->setValue(10); },
    [](Qvd83& m, Form2& f, const ProgramState& s) {
      // The list position and the stored code are different numbers, and their distance is not
      // constant: entry 10 gives code 12, entry 27 in the next case gives 34.
      EXPECT_EQ(f.Combo1(2).ListIndex(), 10);
      EXPECT_EQ(s.RateCode, 12);
      EXPECT_EQ(m.Text5->Text(), "500khz");
    },
    true
}
, MirrorCase{"ParameterRate", [](Qvd83&, Form2& f) -> auto& {return f.Combo1(2).Click;
}
, [](Qvd83& m, Form2&) -> auto& { return m.VScroll5->Change; }
, [](Qvd83&, Form2& f) { f.Combo1(2).setListIndex(27); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(m.VScroll5->Value(), 27);
      EXPECT_EQ(s.RateCode, 34);
    },
    true
}
, MirrorCase{"ToolbarAndOr", [](Qvd83& m, Form2&) -> auto& {return m.VScroll6->Change;
}
, [](Qvd83&, Form2& f) -> auto& { return f.Combo5->Click; }
, [](Qvd83& m, Form2&) { m.VScroll6->setValue(1); },
    [](Qvd83& m, Form2& f, const ProgramState& s) {
      EXPECT_EQ(s.TrigAndOr(0), 1);
      EXPECT_EQ(f.Combo5->ListIndex(), 1);
      EXPECT_EQ(m.Text7->Text(), "OR");
    },
    true
}
, MirrorCase{"ParameterAndOr", [](Qvd83&, Form2& f) -> auto& {return f.Combo5->Click;
}
, [](Qvd83& m, Form2&) -> auto& { return m.VScroll6->Change; }
, [](Qvd83&, Form2& f) { f.Combo5->setListIndex(1); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(s.TrigAndOr(0), 1);
      EXPECT_EQ(m.Text7->Text(), "OR");
    },
    true
}
, MirrorCase{"ToolbarWord", [](Qvd83& m, Form2&) -> auto& {return m.Text6(2).Change;
}
, [](Qvd83&, Form2& f) -> auto& { return f.Text2(2).Change; }
, [](Qvd83& m, Form2&) { m.Text6(2).setText("1X0X1X0X"); },
    [](Qvd83&, Form2& f, const ProgramState& s) {
      // Box and TrigWord keep the capital X as typed, while the mask holds a small x, so the two
      // comparisons differ in case on purpose.
      EXPECT_EQ(f.Text2(2).Text(), "1X0X1X0X");
      EXPECT_EQ(s.TrigWord(2), "1X0X1X0X");
      EXPECT_EQ(byteTwoOfWordZero(s), "1x0x1x0x");
    },
    true
}
, MirrorCase{"ParameterWord", [](Qvd83&, Form2& f) -> auto& {return f.Text2(2).Change;
}
, [](Qvd83& m, Form2&) -> auto& { return m.Text6(2).Change; }
, [](Qvd83&, Form2& f) { f.Text2(2).setText("0000XXXX"); },
    [](Qvd83& m, Form2&, const ProgramState& s) {
      EXPECT_EQ(m.Text6(2).Text(), "0000XXXX");
      EXPECT_EQ(s.TrigWord(2), "0000XXXX");
      // The halves differ, so a reversed byte would be noticed: the zeros belong in columns 45 to
      // 48, channels 23 to 20.
      EXPECT_EQ(byteTwoOfWordZero(s), "0000xxxx");
    },
    true
}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) {
  return std::string(info.param.name); });

TEST(ParameterWindow, SecondThresholdLeavesTheToolbarAlone) {
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  // Read before the write, so the test compares with whatever the start left there and needs no
  // fixed default.
  const std::int32_t toolbar = program.main().VScroll1->Value();
  parameterWindow().VScroll2(1).setValue(120);
  EXPECT_EQ(s.v_tshd(1), 120);
  EXPECT_EQ(program.main().VScroll1->Value(), toolbar);
  EXPECT_EQ(parameterWindow().Label1(1).Caption(), "-01.1V");
  EXPECT_EQ(s.ParamChanged, 1);
}

TEST(ParameterWindow, ClockSourceEntriesGiveTheirCodesEvenWhileUpdating) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  forms::ComboBox& sources = *parameterWindow().Combo2;
  // Entry and code part from the third on: 3 gives 6 and 4 gives 8. Entry 0 comes last, when the
  // list stands at 4, so choosing it is a real change. The first pair is spelled out because it
  // fixes the type of the others.
  for (const auto& [entry, code] : {std::pair{1, 1}, {2, 2}, {3, 6}, {4, 8}, {0, 0}}) {
    s.ParamChanged = 0;
    // With Updating at 33 a guarded handler would do nothing; the code must be stored all the
    // same.
    quietly([&] { sources.setListIndex(entry); });
    EXPECT_EQ(s.ClockSource, code) << entry;
    EXPECT_EQ(s.ParamChanged, 1);
  }
}

TEST(ParameterWindow, LvdsRowSetsTheDriverInput) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  parameterWindow().Combo8->setListIndex(1);
  // One choice is kept in two places, the setting and the port value, and both must agree.
  EXPECT_EQ(s.LVDSMODE, 1);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::LvdsInput), 1);
  EXPECT_EQ(s.ParamChanged, 1);
}

// A list that loses its selection stores nothing: no -1 reaches a setting.
TEST(ParameterWindow, ListsWithNothingSelectedLeaveTheSettingsAlone) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  std::vector<forms::ComboBox*> lists{form2.Combo5,     form2.Combo2, form2.Combo4, &form2.Combo3(0),
                                      &form2.Combo1(2), form2.Combo6, form2.Combo7, form2.Combo8};
  // Every list first gets a selection to lose. This precedes the assignments below because some
  // handlers, such as the clock source's, act even while Updating is raised and would overwrite
  // them.
  for (forms::ComboBox* list : lists) quietly([&] { list->setListIndex(1); });
  s.TrigAndOr(0) = 1;
  s.ClockSource = 2;
  s.Capture = 1;
  // Several values deliberately disagree with entry 1 of their list, such as this size, rate index
  // 7 and the delay at 0, so a handler that stored its list again would be caught.
  s.MemSize = 4242;
  s.RateIdx = 7;
  s.TrigDelayOn = 0;
  s.LAPorts(LAPortsIndex::chmode) = 1;
  s.LVDSMODE = 1;
  s.LAPorts(LAPortsIndex::LvdsInput) = 1;
  const QString rate = program.main().Text5->Text();
  for (forms::ComboBox* list : lists) {
    SCOPED_TRACE(list->objectName().toStdString());
    s.ParamChanged = 0;
    // Written without the guard, so it is the handler's own test for -1 that must hold it back.
    list->setListIndex(-1);
    EXPECT_EQ(s.ParamChanged, 0);
  }
  EXPECT_EQ(s.TrigAndOr(0), 1);
  EXPECT_EQ(s.ClockSource, 2);
  EXPECT_EQ(s.Capture, 1);
  EXPECT_EQ(s.MemSize, 4242);
  EXPECT_EQ(s.RateIdx, 7);
  EXPECT_EQ(program.main().Text5->Text(), rate);
  EXPECT_EQ(s.TrigDelayOn, 0);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), 1);
  EXPECT_EQ(s.LVDSMODE, 1);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::LvdsInput), 1);
}

TEST(ParameterWindow, DelayRowSwapsTheTriggerBarForTheDelayBar) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  form2.Combo6->setListIndex(1);
  EXPECT_EQ(s.TrigDelayOn, 1);
  EXPECT_EQ(s.Updating, 0);
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1& window = program.timingWindow(w);
    // With the delay on, the delay bar starts at its far end and the trigger bar at 0, and the
    // stored cursors must match the bars in every window.
    EXPECT_EQ(window.HScroll7->Value(), window.HScroll7->Max());
    EXPECT_EQ(s.CursorPos(w, CursorKind::TrigDelay), window.HScroll7->Max());
    EXPECT_EQ(window.HScroll6->Value(), 0);
    EXPECT_EQ(s.CursorPos(w, CursorKind::T), 0);
    EXPECT_EQ(window.Label8->Caption(), "-284");
    EXPECT_TRUE(window.HScroll7->Visible());
    EXPECT_FALSE(window.HScroll6->Visible());
    // The trigger lies 256 samples before the record: A-T is 80 + 256 samples of 50 ns.
    EXPECT_EQ(window.Label18->Caption(), "16.8uS");
  }
  // Changes the stored cursor only, while the trigger bar still stands at 0. Switching back must
  // therefore load the bar from the stored position.
  s.CursorPos(1, CursorKind::T) = 444;
  form2.Combo6->setListIndex(0);
  EXPECT_EQ(s.TrigDelayOn, 0);
  form1& window = program.timingWindow(1);
  EXPECT_FALSE(window.HScroll7->Visible());
  EXPECT_TRUE(window.HScroll6->Visible());
  EXPECT_EQ(window.HScroll6->Value(), 444);
  EXPECT_EQ(window.Label8->Caption(), "444");
  // Cursor A is at 80 and T at 444, so A-T is -364 samples of 50 ns, which is -18.2 us.
  EXPECT_EQ(window.Label18->Caption(), "-18.2uS");  // from cursor T again
}

TEST(ParameterWindow, MemoryRowLimitsTheZoomToWhatTheDepthFills) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  // Sets the starting point without the handlers limiting anything yet: the larger depth, one zoom
  // above the coming limit and one exactly on it.
  quietly([&] {
    form2.Combo3(0).setListIndex(1);
    program.timingWindow(0).Combo2->setListIndex(8);
    program.timingWindow(1).Combo2->setListIndex(6);
  });
  s.CurWin = 1;
  form2.Combo3(0).setListIndex(0);
  EXPECT_EQ(s.MemSizeCode, 6);
  // Zoom 8 is brought down to the limit of 6, while window 1, already at 6, keeps its zoom.
  EXPECT_EQ(program.timingWindow(0).Combo2->ListIndex(), 6);
  EXPECT_EQ(program.timingWindow(1).Combo2->ListIndex(), 6);
  // Window 0 was adjusted too, yet the current window must still be the one chosen before.
  EXPECT_EQ(s.CurWin, 1);
}

// The older board has three word bytes: those it shows it also stores.
TEST(ToolbarWordBoxes, OlderBoardCopiesThreeBytes) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  // Set after the start, in both the common code and the first board's entry, so that the two
  // agree on the board class.
  s.MemCode = s.MemCodeArr(0) = BoardClass::Older;
  Qvd83& main = program.main();
  // Gives the toolbar's fourth box a pattern of its own without mirroring it. If the next change
  // copied four bytes, these ones would appear in Text2(3) and TrigWord(3).
  quietly([&] { main.Text6(3).setText("11111111"); });
  main.Text6(1).setText("0XXXXXX1");
  EXPECT_EQ(parameterWindow().Text2(1).Text(), "0XXXXXX1");
  EXPECT_EQ(s.TrigWord(1), "0XXXXXX1");
  EXPECT_EQ(parameterWindow().Text2(3).Text(), "XXXXXXXX");
  EXPECT_EQ(s.TrigWord(3), "XXXXXXXX");
}

TEST(ToolbarValueBoxes, ClickOpensTheParameterWindowOnce) {
  Startup program(modelOptions(2));
  Qvd83& main = program.main();
  Form2& form2 = parameterWindow();
  // The window must start closed, or the click would prove nothing.
  ASSERT_FALSE(main.Parameter_window->Checked());
  // A real mouse click on the widget, so the link from the box to its handler is tested as well.
  QTest::mouseClick(main.Text4->widget(), Qt::LeftButton);
  EXPECT_TRUE(main.Parameter_window->Checked());
  EXPECT_TRUE(form2.Visible());
  EXPECT_TRUE(form2.TopMost());
  EXPECT_EQ(form2.Left(), 500 * 15);
  EXPECT_EQ(form2.Top(), 30 * 15);
  EXPECT_FALSE(form2.Label6->Visible());
  EXPECT_FALSE(form2.Combo6->Visible());

  // Moved away from the opening position so that a second opening would show: it would put Left
  // back to 7500.
  form2.Move(1500, 1500);
  main.ValueBox_Click();
  EXPECT_EQ(form2.Left(), 1500);

  // The menu item works as a toggle: the first call hides the window, the second shows it again.
  main.Parameter_window_Click();
  EXPECT_FALSE(form2.Visible());
  main.Parameter_window_Click();
  EXPECT_TRUE(form2.Visible());
  // Unloading must also clear the menu tick, or the next menu click would try to hide a window
  // that is gone.
  forms::Unload(form2);
  EXPECT_FALSE(main.Parameter_window->Checked());
}

}  // namespace
