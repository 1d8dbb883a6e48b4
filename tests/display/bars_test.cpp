// The timing window's handlers: the screen, cursor and trigger-delay bars
// with their echo guard, the jump labels, the row bars, the name boxes,
// resizing and closing.

#include "program.h"

#include "display/display.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using display_test::DrawLaLog;
using display_test::silently;

class BarsTest : public ::testing::Test {
 protected:
  void atStep(int step) {
    silently([&] { w0.Combo2->setListIndex(step); });
    s.ZoomFactor(0) = float(w0.Combo2->ItemData(step) / 1000.0);
  }
  void screenAt(std::int32_t start) { p.screenAt(0, start); }

  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
};

// ---- Screen bar -----------------------------------------------------------------------

TEST_F(BarsTest, TheScreenBarKeepsEightHundredFiftyPixelsOfTracesBeforeItsEnd) {
  struct Case {
    int step;
    std::int32_t recordLength, moved, start;
  };
  for (const Case& c : {Case{4, 901, 800, 475},      // "Magnify 2", maximum 900: 900 - 425
                        Case{12, 100001, 50000, 0},  // "Magnify 1/200": 170000 samples exceed the bar
                        Case{5, 100000, 500, 500}}) {
    p.setRecordLength(c.recordLength);
    atStep(c.step);
    w0.HScroll1->setValue(c.moved);
    EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), c.start) << c.step;
    EXPECT_EQ(w0.HScroll1->Value(), c.start);
    EXPECT_EQ(w0.Label12->Caption(), QString::number(c.start));
    EXPECT_EQ(s.ScrollBusy, 0);
    screenAt(0);
  }
}

// ---- Cursor bars and their echo guard ----------------------------------------------

struct BusyCase {
  std::uint8_t busy;
  bool stores, redraws;
};

class CursorBarBusy : public BarsTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(CursorBarBusy, StoresOnlyWhenIdleAndOnlyRedrawsTheEchoOfItsOwnStore) {
  const BusyCase& c = GetParam();
  s.ScrollBusy = c.busy;
  s.ParamChanged = 0;
  DrawLaLog log;
  w0.HScroll3->setValue(900);
  s.ScrollBusy = c.busy;
  w0.HScroll6->setValue(901);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A) == 900, c.stores);
  EXPECT_EQ(w0.Label6->Caption() == "900", c.stores);
  EXPECT_EQ(s.CursorPos(0, CursorKind::T) == 901, c.stores);
  EXPECT_EQ(!log.calls.empty(), c.redraws);
  EXPECT_EQ(s.ScrollBusy, c.redraws ? 0 : c.busy);
  EXPECT_EQ(s.ParamChanged, 1);  // a waiting capture stops waiting, whoever moved T
}

INSTANTIATE_TEST_SUITE_P(Guard, CursorBarBusy,
                         ::testing::Values(BusyCase{0, true, true},      // idle: the bar's value is stored
                                           BusyCase{55, false, true},    // the echo of a store: redraw only
                                           BusyCase{33, false, false},   // a drag stores it itself
                                           BusyCase{99, false, false})); // so does the screen's store

TEST_F(BarsTest, TheTriggerDelayShowsHowFarTheTriggerLiesBeforeTheRecord) {
  s.TrigDelayOn = 1;
  const std::int32_t max = w0.HScroll7->Max();
  silently([&] { w0.HScroll7->setValue(max - 500); });
  w0.HScroll7->setValue(max);
  EXPECT_EQ(w0.Label8->Caption(), "-284");
  EXPECT_EQ(s.CursorPos(0, CursorKind::TrigDelay), max);
  w0.HScroll7->setValue(max - 1);
  EXPECT_EQ(w0.Label8->Caption(), "-285");
}

// ---- Jump labels ----------------------------------------------------------------------

TEST_F(BarsTest, CursorLabelsBringTheirCursorIntoTheScreenWhereTheBarReaches) {
  struct Case {
    void (form1::*click)();
    int step;
    std::int32_t screen, delayMode;
    int kind;
    std::int32_t position;
  };
  for (const Case& c : {Case{&form1::Label1_Click, 0, 500, 0, CursorKind::A, 500},    // 0.4 rounds to 500
                        Case{&form1::Label1_Click, 6, 500, 0, CursorKind::A, 540},    // "Magnify 1/2"
                        Case{&form1::Label2_Click, 5, 500, 0, CursorKind::B, 700},
                        Case{&form1::Label2_Click, 5, 99900, 0, CursorKind::B, 560},  // beyond the bar: stays
                        Case{&form1::Label3_Click, 5, 500, 0, CursorKind::T, 900},
                        Case{&form1::Label3_Click, 5, 500, 1, CursorKind::T, 320}}) {  // not in delay mode
    silently([&] {
      w0.HScroll3->setValue(80);
      w0.HScroll5->setValue(560);
      w0.HScroll6->setValue(320);
    });
    for (int k : {0, 1, 2}) s.CursorPos(0, k) = std::array{80, 560, 320}[std::size_t(k)];
    s.TrigDelayOn = c.delayMode;
    atStep(c.step);
    screenAt(c.screen);
    // GCC's vptr check misreads a member-pointer call made through a
    // reference member of the fixture (it checks the wrong object), so the
    // call goes through a local reference.
    form1& window = w0;
    (window.*c.click)();
    EXPECT_EQ(s.CursorPos(0, c.kind), c.position) << c.step << " " << c.screen;
  }
}

// With no zoom step selected the offset counts 0 samples per pixel.
TEST_F(BarsTest, CursorLabelsWithNoZoomStepMoveTheirCursorToTheScreenStart) {
  screenAt(700);
  silently([&] { w0.Combo2->setListIndex(-1); });
  w0.Label1_Click();
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 700);
  w0.Label2_Click();
  EXPECT_EQ(s.CursorPos(0, CursorKind::B), 700);
  s.TrigDelayOn = 0;
  w0.Label3_Click();
  EXPECT_EQ(s.CursorPos(0, CursorKind::T), 700);
}

TEST_F(BarsTest, PositionLabelsZoomToTheirCursorAndKeepTheListsEntry) {
  s.CursorPos(0, CursorKind::B) = 5000;
  const QString shown = w0.Combo1->Text();
  w0.Label7_Click();
  EXPECT_EQ(s.ViewObject(0), 1);
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 4700);
  EXPECT_EQ(w0.Combo1->Text(), shown);

  s.ViewObject(0) = 2;
  w0.Label11_Click();  // the screen zoom, then the object as it was
  EXPECT_EQ(s.ViewObject(0), 2);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 4720);
}

// ---- Row bars, name boxes ---------------------------------------------------------------

TEST_F(BarsTest, RowBarsKeepTheShownRowsWithinTheTable) {
  struct Case {
    void (form1::*change)();
    bool listing;
    std::int32_t first, count;
    std::int32_t firstAfter, countAfter;
  };
  // MaxCh 63: display rows 0 to 69.
  for (const Case& c : {Case{&form1::VScroll2_Change, false, 60, 10, 53, 10},
                        Case{&form1::VScroll2_Change, false, 20, 65, 0, 65},  // more rows than MaxCh
                        Case{&form1::VScroll1_Change, true, 62, 10, 62, 7},
                        Case{&form1::VScroll1_Change, false, 62, 10, 62, 10}}) {
    p.main().munsTATEview->setChecked(c.listing);
    silently([&] {
      w0.VScroll1->setValue(c.first);
      w0.VScroll2->setValue(c.count);
    });
    form1& window = w0;  // see the jump labels above
    (window.*c.change)();
    EXPECT_EQ(w0.VScroll1->Value(), c.firstAfter);
    EXPECT_EQ(w0.VScroll2->Value(), c.countAfter);
    EXPECT_EQ(s.CursorPos(0, CursorKind::FirstRow), c.firstAfter);
    EXPECT_EQ(s.CursorPos(0, CursorKind::RowsShown), c.countAfter);
    EXPECT_EQ(s.Updating, 0);
  }
}

TEST_F(BarsTest, TypingANameRewritesTheNamesOfEveryShownWindowFromItsOwnBoxes) {
  p.showWindow(2);
  s.ChDisplay(2, 0) = 1;  // window 2's first box names row 1
  LayoutChannelLabels();
  silently([&] { p.window(2).Text1(0).setText("Data"); });
  p.window(0).Text1(0).setText("Clock");
  EXPECT_EQ(s.ChName(0, 0), "Clock");
  EXPECT_EQ(s.ChName(2, 1), "Data");
  EXPECT_EQ(s.ChName(2, 0), s.StateName(0));
}

// ---- Window -------------------------------------------------------------------------------

TEST_F(BarsTest, TheTracePictureFollowsTheWindowWidthButNeverShrinksToNothing) {
  w0.window()->resize(900, 600);
  QApplication::processEvents();
  EXPECT_EQ(w0.Picture1->Width(), w0.ScaleWidth() - w0.Picture1->Left());
  const double width = w0.Picture1->Width();
  w0.window()->resize(100, 600);
  QApplication::processEvents();
  ASSERT_LT(w0.ScaleWidth(), w0.Picture1->Left());
  EXPECT_EQ(w0.Picture1->Width(), width);
}

TEST_F(BarsTest, ClosingAWindowUnticksItsItemUnlessTheProgramIsClosing) {
  p.showWindow(3);
  p.showWindow(2);
  s.CurWin = 3;
  forms::Unload(p.window(3), forms::vbFormControlMenu);
  EXPECT_FALSE(p.main().munTiming(3).Checked());
  EXPECT_EQ(s.CurWin, 0);

  int cancel = 0;
  p.main().MDIForm_QueryUnload(cancel, forms::vbFormControlMenu);
  forms::Unload(p.window(2), forms::vbFormMDIForm);
  EXPECT_TRUE(p.main().munTiming(2).Checked());
}

TEST_F(BarsTest, AWindowWithoutIndexHidesOnAnyClickAndChangesNothing) {
  form1& w1 = p.window(1);
  w1.setTag("1");
  w1.Show();
  w1.setTag("");
  s.CurWin = 0;
  w1.Label1_Click();
  EXPECT_FALSE(w1.Visible());
  EXPECT_EQ(s.CurWin, 0);
}

TEST_F(BarsTest, StateListButtonsMoveTheListingToTheirCursorEvenWhileUpdating) {
  s.CursorPos(0, CursorKind::A) = 120;
  s.Updating = 33;
  DrawLaLog log;
  w0.Command3_Click();
  EXPECT_EQ(w0.ScrollBar1->Value(), 120);
  EXPECT_FALSE(log.calls.empty());
}

}  // namespace
