// The redraw road: which windows RedrawTimings redraws, the caption with the
// time of the last data, the drag throttle, the record rotation and the
// trigger cursor shared by windows that show one record.

#include "program.h"

#include "display/display.h"

#include <gtest/gtest.h>

namespace {

using display_test::DrawLaLog;
using display_test::silently;

class RedrawTest : public ::testing::Test {
 protected:
  display_test::Program p;
  ProgramState& s = p.s;
  Qvd83& main = p.main();
};

struct CaptionCase {
  bool byPoint, byAuto;
  const char* caption;
  std::int32_t capTime0;
  const char* expected;
};

class Caption : public RedrawTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, KeepsFifteenCharactersAndAddsTheTimeOfTheWindowsRecord) {
  const CaptionCase& c = GetParam();
  main.data2timing->setChecked(c.byPoint);
  main.data2timingbyauto->setChecked(c.byAuto);
  s.WinRec(0) = 2;
  s.CapTime(0) = c.capTime0;
  s.CapTime(2) = 222;
  p.window(0).setCaption(c.caption);
  RedrawTimings();
  EXPECT_EQ(p.window(0).Caption(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Assignments, Caption,
    ::testing::Values(CaptionCase{false, false, "Timing view  1", 111, "Timing view  1   time of last data= 111ms"},
                      CaptionCase{true, false, "Timing view  1", 111, "Timing view  1   time of last data= 222ms"},
                      CaptionCase{false, true, "Timing view  1", 111, "Timing view  1   time of last data= 222ms"},
                      CaptionCase{false, false, "Timing view 10 with old time", -5,
                                  "Timing view 10    time of last data=-5ms"}));

TEST_F(RedrawTest, RedrawsTheTickedWindowsUpToMaxRecAndEndsWithUpdatingAtZero) {
  p.showWindow(2);
  for (int w = 0; w < 4; ++w) p.window(w).setCaption("x");
  s.CurWin = 3;
  s.Updating = 33;
  RedrawTimings();
  EXPECT_NE(p.window(0).Caption(), "x");
  EXPECT_EQ(p.window(1).Caption(), "x");
  EXPECT_NE(p.window(2).Caption(), "x");
  EXPECT_EQ(s.CurWin, 3);
  EXPECT_EQ(s.Updating, 0);

  p.window(2).setCaption("x");
  s.MaxRec = 1;  // windows 2 and 3 exist but are not in use
  RedrawTimings();
  EXPECT_EQ(p.window(2).Caption(), "x");
  s.MaxRec = 3;
}

TEST_F(RedrawTest, DuringADragAWindowIsRedrawnOnlyAfterMoreThanTwentyMoves) {
  struct Case {
    std::int32_t dragging, moves;
    bool draws;
  };
  for (const Case& c : {Case{1, 20, false}, Case{1, 21, true}, Case{2, 50, false}, Case{0, 5, true}}) {
    s.Dragging = c.dragging;
    s.DragMoves = c.moves;
    s.CurWin = 0;
    DrawLaLog log;
    RefreshTimingView();
    EXPECT_EQ(!log.calls.empty(), c.draws) << c.dragging << " " << c.moves;
    EXPECT_EQ(s.DragMoves, c.draws ? 0 : c.moves);
  }
  s.Dragging = 0;
}

TEST_F(RedrawTest, AnUnsetRecordLengthIsReplacedOnlyWhereTheMarkersDivideByIt) {
  s.RecLen = 0;
  s.CursorPos(0, CursorKind::A) = 425;
  RedrawTimings();
  EXPECT_EQ(s.RecLen, 0);
  const forms::ScrollBar& bar = *p.window(0).HScroll1;
  EXPECT_DOUBLE_EQ(p.window(0).Line2->X1(), bar.Left() + 25 + 425 * (bar.Width() - 50) / bar.Width());
}

// ---- Record rotation -----------------------------------------------------------

TEST_F(RedrawTest, AutomaticAssignmentShowsTheNextRecordInTheLastWindow) {
  struct Case {
    std::int32_t nextRec;
    std::array<std::int32_t, 4> records;
  };
  main.data2timingbyauto->setChecked(true);
  for (const Case& c : {Case{1, {2, 3, 0, 1}}, Case{0, {1, 2, 3, 0}}, Case{3, {0, 1, 2, 3}}, Case{7, {0, 1, 2, 3}}}) {
    s.NextRec = c.nextRec;
    AssignAutoData();
    for (int w = 0; w < 4; ++w) EXPECT_EQ(s.WinRec(w), c.records[w]) << "next " << c.nextRec << " window " << w;
    EXPECT_EQ(s.NextRec, c.nextRec);
  }
  main.data2timingbyauto->setChecked(false);
  s.NextRec = 1;
  AssignAutoData();
  EXPECT_EQ(s.WinRec(0), 0);  // as the last rotation left it
}

TEST_F(RedrawTest, WithMaxRecOneOnlyTwoWindowsTakePartInTheRotation) {
  main.data2timingbyauto->setChecked(true);
  s.MaxRec = 1;
  s.WinRec(2) = 9;
  s.NextRec = 0;
  AssignAutoData();
  EXPECT_EQ(s.WinRec(0), 1);
  EXPECT_EQ(s.WinRec(1), 0);
  EXPECT_EQ(s.WinRec(2), 9);
  s.MaxRec = 3;
}

// ---- Trigger cursor shared by the windows -----------------------------------------

TEST(SyncTimingCursors, TheTriggerCursorOrDelayOfOneWindowGoesToAllWhileTheyShareOneRecord) {
  struct Case {
    bool byPoint;
    std::int32_t delayMode;
  };
  for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}}) {
    display_test::Program fresh;
    ProgramState& st = fresh.s;
    fresh.main().data2timing->setChecked(c.byPoint);
    st.TrigDelayOn = c.delayMode;
    form1& first = fresh.window(1);
    const std::int32_t delay = first.HScroll7->Max() - 650;  // within the delay bar's range
    silently([&] {
      first.HScroll6->setValue(700);
      first.HScroll7->setValue(delay);
      first.Label8->setCaption("moved");
    });
    st.CursorPos(1, CursorKind::T) = 700;
    st.CursorPos(1, CursorKind::TrigDelay) = delay;
    st.CurWin = 1;
    SyncTimingCursors();
    const bool copied = !c.byPoint;
    for (int w : {0, 2, 3}) {
      form1& other = fresh.window(w);
      if (c.delayMode == 0) {
        EXPECT_EQ(other.HScroll6->Value() == 700, copied) << w;
        EXPECT_EQ(st.CursorPos(w, CursorKind::T) == 700, copied) << w;
      } else {
        EXPECT_EQ(other.HScroll7->Value(), delay) << w;
        EXPECT_EQ(st.CursorPos(w, CursorKind::TrigDelay), delay) << w;
        EXPECT_NE(other.HScroll6->Value(), 700) << w;
      }
      EXPECT_EQ(other.Label8->Caption() == "moved", copied) << w;
    }
    EXPECT_EQ(st.Updating, 0);
  }
}

}  // namespace
