// The cursor lines in the trace area and the markers over the screen bar.

#include "program.h"

#include "display/display.h"
#include "display/timing_view.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CursorsTest : public ::testing::Test {
 protected:
  CursorsTest() {
    w0.Picture1->Cls();
    s.DrawWidth = 600;
    s.RowTop = 200;
  }
  // The columns and the lowest row holding cursor A's colour.
  struct Ink {
    std::set<int> columns;
    int rows = 0;
    int bottom = -1;
  };
  Ink inkOf(forms::ColorRef colour) const {
    Ink ink;
    for (int x = 0; x < int(w0.Picture1->ScaleWidth()); ++x)
      for (int y = 0; y < 300; ++y)
        if (w0.Picture1->Point(x, y) == colour) {
          ink.columns.insert(x);
          ++ink.rows;
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
};

struct LineCase {
  float factor;
  std::int32_t start, position;
  int column;  // -1: not on the screen
};

class CursorLine : public CursorsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CursorLine, IsADottedLineAtItsColumnDownToRowTop) {
  const LineCase& c = GetParam();
  s.ZoomFactor(0) = c.factor;
  s.CursorPos(0, CursorKind::FirstSample) = c.start;
  s.CursorPos(0, CursorKind::A) = c.position;
  DrawCursorA(0);
  const Ink ink = inkOf(w0.Label1->ForeColor());
  if (c.column < 0) {
    EXPECT_TRUE(ink.columns.empty());
    return;
  }
  EXPECT_EQ(ink.columns, std::set<int>{c.column});
  EXPECT_EQ(ink.bottom, 199);  // the end point is not drawn
  EXPECT_EQ(w0.Picture1->DrawStyle(), int(display::LineStyle::Dotted));
  EXPECT_GT(ink.rows, 60);
  EXPECT_LT(ink.rows, 140);  // dots with gaps between
}

INSTANTIATE_TEST_SUITE_P(Table, CursorLine,
                         ::testing::Values(LineCase{1, 100, 100, 0},      // at the first sample shown
                                           LineCase{1, 100, 700, 600},    // at start + DrawWidth
                                           LineCase{1, 100, 701, -1},     // one sample further
                                           LineCase{1, 100, 99, -1},
                                           LineCase{0.005f, 0, 1000, 5},  // "Magnify 1/200"
                                           LineCase{50, 100, 103, 150},
                                           LineCase{0, 100, 130, 30}));   // a factor of 0 counts as 1

TEST_F(CursorsTest, ACursorIsErasedByDrawingItInTheTimingBackground) {
  s.ZoomFactor(0) = 1;
  s.CursorPos(0, CursorKind::A) = 50;
  DrawCursorA(0);
  ASSERT_FALSE(inkOf(w0.Label1->ForeColor()).columns.empty());
  display::eraseCursor(0, CursorKind::A);
  EXPECT_TRUE(inkOf(w0.Label1->ForeColor()).columns.empty());
  EXPECT_EQ(w0.Picture1->Point(50, 10), s.Scolor(ScolorRole::TimingBackground));
}

TEST_F(CursorsTest, MarkersRunAlongTheScreenBarLeavingTwentyFivePixelsAtEachEnd) {
  const forms::ScrollBar& bar = *w0.HScroll1;
  s.CursorPos(0, CursorKind::A) = 0;
  s.CursorPos(0, CursorKind::B) = s.RecLen;
  s.CursorPos(0, CursorKind::T) = s.RecLen / 4;
  DrawCursorA(0);
  DrawCursorB(0);
  DrawCursorT(0);
  EXPECT_DOUBLE_EQ(w0.Line2->X1(), bar.Left() + 25);
  EXPECT_DOUBLE_EQ(w0.Line3->X1(), bar.Left() + bar.Width() - 25);
  EXPECT_DOUBLE_EQ(w0.Line4->X1(), bar.Left() + 25 + (bar.Width() - 50) / 4);
  EXPECT_EQ(w0.Line4->X2(), w0.Line4->X1());

  s.Dragging = 1;  // a drag in the trace area leaves the markers where they are
  s.CursorPos(0, CursorKind::A) = s.RecLen / 2;
  DrawCursorA(0);
  EXPECT_DOUBLE_EQ(w0.Line2->X1(), bar.Left() + 25);
  s.Dragging = 0;
}

TEST_F(CursorsTest, TheScreenMarkerSpansTheVisiblePartAndIsNeverShorterThanThree) {
  struct Case {
    std::int32_t recordLength;
    float factor;
    double length;
  };
  const forms::ScrollBar& bar = *w0.HScroll1;
  ASSERT_EQ(bar.Width(), 850);
  s.DrawWidth = 957;
  s.CursorPos(0, CursorKind::FirstSample) = 25000;
  for (const Case& c : {Case{100000, 1, 7},     // 957 pixels of 124.2 per unit
                        Case{4000000, 50, 3},   // a tiny part of a long record
                        Case{0, 1, 3}}) {       // no record length yet
    s.RecLen = c.recordLength;
    s.ZoomFactor(0) = c.factor;
    DrawScreenMarker(0);
    const double scale = c.recordLength ? c.recordLength : bar.Width();
    EXPECT_DOUBLE_EQ(w0.Line1->X1(), bar.Left() + 25 + 25000 * (bar.Width() - 50) / scale);
    EXPECT_DOUBLE_EQ(w0.Line1->X2() - w0.Line1->X1(), c.length) << c.recordLength;
  }
  EXPECT_EQ(s.RecLen, 0);
}

}  // namespace
