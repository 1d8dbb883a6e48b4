// Zoom: the first sample shown around each zoom object, the cursors brought
// into the screen, and the guards of an empty list and a zero factor.

#include "program.h"

#include "display/display.h"

#include <gtest/gtest.h>

namespace {

using display_test::silently;

class ZoomTest : public ::testing::Test {
 protected:
  // Window 0 at zoom step `step`, zoom object `object`, screen at `start`,
  // then the zoom list's click.
  void zoom(int step, int object, std::int32_t start) {
    silently([&] {
      w0.Combo2->setListIndex(step);
      w0.HScroll1->setValue(start);
    });
    s.ViewObject(0) = std::uint8_t(object);
    s.CursorPos(0, CursorKind::FirstSample) = start;
    w0.Combo2_Click();
  }
  std::int32_t start() const { return s.CursorPos(0, CursorKind::FirstSample); }

  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
};

struct CursorCase {
  int object;
  int step;
  std::int32_t cursor;
  std::int32_t start;
};

class CursorObject : public ZoomTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorObject, PutsTheCursorThreeHundredPixelsIntoTheScreen) {
  const CursorCase& c = GetParam();
  p.cursorsAt(0, c.cursor, c.cursor, c.cursor);
  zoom(c.step, c.object, 5000);
  EXPECT_EQ(start(), c.start);
  EXPECT_EQ(w0.HScroll1->Value(), c.start);
  EXPECT_EQ(w0.Label12->Caption(), QString::number(c.start));
  EXPECT_EQ(s.Zoom(0), c.step);
  EXPECT_EQ(s.ScrollBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CursorObject,
                         ::testing::Values(CursorCase{0, 5, 1000, 700},   // "Magnify 1"
                                           CursorCase{0, 0, 1000, 994},   // "Magnify 50": 6 samples
                                           CursorCase{1, 12, 1000, 0},    // "Magnify 1/200": below 0
                                           CursorCase{2, 5, 100, 0},      // 100 - 300 < 0
                                           CursorCase{2, 8, 40000, 37000}));

struct ScreenCase {
  int step;
  std::int32_t recordLength;
  std::int32_t delayMode;
  std::int32_t a, b, t;  // expected
};

class ScreenObject : public ZoomTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenObject, BringsTheCursorsTwentyTwoHundredAndFourHundredPixelsIntoTheScreen) {
  const ScreenCase& c = GetParam();
  p.setRecordLength(c.recordLength);
  s.TrigDelayOn = c.delayMode;
  p.cursorsAt(0, 1, 2, 3);
  zoom(c.step, 3, 100);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), c.a);
  EXPECT_EQ(s.CursorPos(0, CursorKind::B), c.b);
  EXPECT_EQ(s.CursorPos(0, CursorKind::T), c.t);
  EXPECT_EQ(w0.Label6->Caption(), QString::number(c.a));
  EXPECT_EQ(s.ScrollBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenObject,
                         ::testing::Values(ScreenCase{5, 100000, 0, 120, 300, 500},
                                           ScreenCase{8, 100000, 0, 300, 2100, 4100},
                                           ScreenCase{5, 100000, 1, 120, 300, 3},    // T stays in delay mode
                                           ScreenCase{0, 100000, 0, 100, 104, 108},  // 100.4 rounds to 100
                                           // A span of 9570 samples is more than the record: the
                                           // screen starts at 0, and T's 4000 is beyond the bars.
                                           ScreenCase{8, 3000, 0, 200, 2000, 3}));

TEST_F(ZoomTest, AnEmptyZoomListUsesItsFirstStep) {
  silently([&] { w0.Combo2->setListIndex(-1); });
  s.CurWin = 0;
  ApplyZoom();
  EXPECT_EQ(w0.Combo2->ListIndex(), 0);
  EXPECT_EQ(s.ZoomFactor(0), 50.f);
  EXPECT_EQ(s.Zoom(0), 0);
}

TEST_F(ZoomTest, AStartBeyondTheScreenBarPutsTheBarAtItsEnd) {
  s.CursorPos(0, CursorKind::A) = 100500;  // beyond the bars, as a search may leave it
  zoom(5, 0, 0);
  EXPECT_EQ(start(), 100200);
  EXPECT_EQ(w0.HScroll1->Value(), 99999);
  // A zoom that moves nothing keeps the screen one visible span before the
  // bar's end.
  zoom(5, 9, start());
  EXPECT_EQ(start(), 99999 - s.DrawWidth);
}

TEST_F(ZoomTest, ChangesOnlyTheZoomOfItsWindowButRedrawsAllShown) {
  p.showWindow(1);
  p.window(1).setCaption("x");
  zoom(8, 2, 0);
  EXPECT_EQ(s.Zoom(0), 8);
  EXPECT_EQ(s.Zoom(1), 5);
  EXPECT_EQ(s.ZoomFactor(1), 1.f);
  EXPECT_NE(p.window(1).Caption(), "x");
}

}  // namespace
