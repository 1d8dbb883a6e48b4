// The redraw road: which windows RedrawTimings redraws, the caption with the
// time of the last data, the drag throttle, the record rotation and the
// trigger cursor linked across the windows.

#include "program.h"

#include "display/display.h"

#include <gtest/gtest.h>

namespace {

using display_test::DrawLaLog;

// The two references are bound to p while the fixture is built, so p has to stay declared before
// them.
class RedrawTest : public ::testing::Test {
 protected:
  display_test::Program p;
  ProgramState& s = p.s;
  Qvd83& main = p.main();
};

// The two ways of tying windows to records, the old caption, and the time stored for record 0; the
// test itself gives record 2 the time 222.
struct CaptionCase {
  bool byPoint, byAuto;
  const char* caption;
  std::int32_t capTime0;
  const char* expected;
};

class Caption : public RedrawTest, public ::testing::WithParamInterface<CaptionCase> {};

// Window 0 is given record 2. With neither item ticked the time still comes from CapTime(0), the
// window's own number; with either one ticked it comes from CapTime(2).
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

// Cutting at fifteen characters drops an older suffix, so captions do not grow with repeated
// redraws: "Timing view 10 with old time" keeps "Timing view 10 " with its space, which is why
// four spaces follow the 10. A number that is not negative carries a leading space in place of the
// sign.
INSTANTIATE_TEST_SUITE_P(
    Assignments, Caption,
    ::testing::Values(CaptionCase{false, false, "Timing view  1", 111, "Timing view  1   time of last data= 111ms"},
                      CaptionCase{true, false, "Timing view  1", 111, "Timing view  1   time of last data= 222ms"},
                      CaptionCase{false, true, "Timing view  1", 111, "Timing view  1   time of last data= 222ms"},
                      CaptionCase{false, false, "Timing view 10 with old time", -5,
                                  "Timing view 10    time of last data=-5ms"}));

// The caption "x" serves as a marker: a redraw replaces it, so a window that still shows "x" was
// passed over. CurWin must survive the walk over the windows, and Updating ends at 0 even though
// it started at 33.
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

// With Dragging at 1, 20 moves are still held back and 21 draw; with 2, even 50 moves draw
// nothing; with 0 the count does not matter. DragMoves goes back to 0 when a draw happens and is
// kept otherwise, so held-back moves go on adding up.
TEST_F(RedrawTest, DuringADragAWindowIsRedrawnOnlyAfterMoreThanTwentyMoves) {
  struct Case {
    std::int32_t dragging, moves;
    bool draws;
  };
  for (const Case& c : {Case{1, 20, false}, Case{1, 21, true}, Case{2, 50, false}, Case{0, 5, true}}) {
    s.Dragging = c.dragging;
    s.DragMoves = c.moves;
    s.CurWin = 0;
    // A new log for each case keeps the calls of an earlier draw from counting here.
    DrawLaLog log;
    RefreshTimingView();
    EXPECT_EQ(!log.calls.empty(), c.draws) << c.dragging << " " << c.moves;
    EXPECT_EQ(s.DragMoves, c.draws ? 0 : c.moves);
  }
  s.Dragging = 0;
}

// With RecLen at 0 the marker position is divided by the width of the scroll bar instead, which
// avoids a division by zero. The replacement stays local to that sum: RecLen itself is still 0
// afterwards.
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
  // With four windows, window w shows record (NextRec + 1 + w) mod 4. For NextRec 1 that gives 2,
  // 3, 0, 1, so the last window holds record 1. A value of 7 acts like 3 in the sum, but NextRec
  // itself is left at 7.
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
  // NextRec 1 would put record 2 into window 0 if the rotation still ran; the 0 left by the last
  // case shows that nothing was assigned.
  main.data2timingbyauto->setChecked(false);
  s.NextRec = 1;
  AssignAutoData();
  EXPECT_EQ(s.WinRec(0), 0);  // as the last rotation left it
}

// The rotation runs modulo MaxRec + 1, here 2: window 0 gets (0 + 1) mod 2 = 1 and window 1 gets
// (0 + 2) mod 2 = 0. The 9 in window 2 must survive, as that window is outside the range.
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

// ---- Trigger cursor linked across the windows -------------------------------------

// The user moves window 1's trigger bar (or, in trigger-delay mode, its delay
// bar): the other windows follow only while the Timing menu links them by
// point in trigger-delay mode; otherwise each window keeps its own trigger.
TEST(SyncTimingCursors, WindowsFollowOnlyWhenLinkedByPointInDelayMode) {
  struct Case {
    bool byPoint;
    std::int32_t delayMode;
    bool followed;
  };
  for (const Case& c : {Case{false, 0, false}, Case{false, 1, false}, Case{true, 0, false}, Case{true, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << "by point " << c.byPoint << ", delay " << c.delayMode);
    // Each case starts from a new program, so bar positions and links from the case before cannot
    // pass for a result of this one.
    display_test::Program fresh;
    ProgramState& st = fresh.s;
    fresh.showWindow(1);
    fresh.main().data2timing->setChecked(c.byPoint);
    st.TrigDelayOn = c.delayMode;
    form1& moved = fresh.window(1);
    form1& other = fresh.window(0);
    // The state of the window that is not touched is taken before the move, as the cases without a
    // link are judged by its staying the same.
    const std::int32_t triggerBefore = other.HScroll6->Value();
    const std::int32_t delayBefore = other.HScroll7->Value();
    const QString labelBefore = other.Label8->Caption();
    const std::int32_t delay = moved.HScroll7->Max() - 650;

    // Setting the bar is the whole stimulus: the test calls no synchronising function, so the
    // change of value has to set off the update.
    if (c.delayMode == 0) moved.HScroll6->setValue(700);
    else moved.HScroll7->setValue(delay);

    if (c.followed) {
      EXPECT_EQ(other.HScroll7->Value(), delay);
      EXPECT_EQ(st.CursorPos(0, CursorKind::TrigDelay), delay);
      EXPECT_EQ(other.Label8->Caption(), moved.Label8->Caption());
      EXPECT_EQ(other.HScroll6->Value(), moved.HScroll6->Value());
    } else {
      EXPECT_EQ(other.HScroll6->Value(), triggerBefore);
      EXPECT_EQ(other.HScroll7->Value(), delayBefore);
      EXPECT_EQ(st.CursorPos(0, CursorKind::T), triggerBefore);
      EXPECT_EQ(other.Label8->Caption(), labelBefore);
    }
    EXPECT_EQ(c.delayMode == 0 ? st.CursorPos(1, CursorKind::T) : st.CursorPos(1, CursorKind::TrigDelay),
              c.delayMode == 0 ? 700 : delay);
    // Updating has to be back at 0 whether or not the move was passed on to the other window.
    EXPECT_EQ(st.Updating, 0);
  }
}

}  // namespace
