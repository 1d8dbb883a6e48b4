// The mouse on a timing window, with synthesized events: grabbing, dragging
// and panning in the trace area, the markers over the screen bar, the right
// button.

#include "program.h"

#include "display/display.h"
#include "setup/form2.h"

#include <gtest/gtest.h>

namespace {

using display_test::DrawLaLog;
using display_test::mouse;
using display_test::silently;

// PicDrag is 0, 1 or 2 for cursor A, B or T, and 3 when the press took hold of the traces
// themselves. In BarDrag the same 3 means the screen segment.
constexpr std::uint8_t Pan = 3;
// BarDrag holds this after a press on the window that met no marker.
constexpr std::uint8_t Nothing = 99;

// Events are sent straight to a widget and handled before the call returns, so a test can check
// the state on the next line. Positions given to traces() are pixels of the picture, those given
// to surface() pixels of the window around it. The references s and w0 are bound from p, which
// must stay declared before them.
class MouseTest : public ::testing::Test {
 protected:
  explicit MouseTest(bool freeWindows = false) : p(freeWindows), s(p.s), w0(p.window(0)) {}

  // The program's setter works under the Updating guard, so the bars' handlers do not move the
  // markers. The redraw brings Line1, Line2 and Line4 to the new positions, which the marker tests
  // read to know where to press.
  void cursorsAt(std::int32_t a, std::int32_t b, std::int32_t t) {
    p.cursorsAt(0, a, b, t);
    RedrawTimings();  // the markers follow
  }
  void screenAt(std::int32_t start) { p.screenAt(0, start); }
  QWidget* traces() const { return w0.Picture1->widget(); }
  QWidget* surface() const { return w0.host(); }
  void press(QWidget* on, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(on, QEvent::MouseButtonPress, at, button, button);
  }
  // A Qt move event names no button of its own; the held left button is passed in the set of
  // pressed buttons, and that is what makes the move a drag.
  void drag(QWidget* on, QPointF to) { mouse(on, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }
  void release(QWidget* on, QPointF at) { mouse(on, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

  display_test::Program p;
  ProgramState& s;
  form1& w0;
};

// ---- Trace area -----------------------------------------------------------------------

struct GrabCase {
  // The screen starts at sample 0 with "Magnify 1", so a sample number is also its pixel column
  // and can be compared directly with x.
  std::int32_t a, b, t;
  float x;
  std::int32_t delayMode;
  std::uint8_t grabbed;
};

class Grab : public MouseTest, public ::testing::WithParamInterface<GrabCase> {};

// Cursors are tried in the order A, B, T, and the nearest one has no preference. At 101.5 both A
// (100) and B (103) are 1.5 pixels away and A is taken; at 105 the distance to A is exactly 5, so
// the press pans.
TEST_P(Grab, TakesTheFirstCursorStrictlyWithinFivePixelsElsePans) {
  const GrabCase& c = GetParam();
  cursorsAt(c.a, c.b, c.t);
  s.TrigDelayOn = c.delayMode;
  press(traces(), {c.x, 50});
  EXPECT_EQ(s.PicDrag, c.grabbed);
  if (c.grabbed == Pan) {
    EXPECT_EQ(s.PanX, forms::CLng(c.x));
  }
  release(traces(), {c.x, 50});
  EXPECT_EQ(s.PanX, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Grab,
                         ::testing::Values(GrabCase{100, 103, 300, 101.5f, 0, 0},  // between A and B: A
                                           GrabCase{100, 300, 500, 104, 0, 0},
                                           GrabCase{100, 300, 500, 105, 0, Pan},   // exactly 5 away
                                           GrabCase{100, 300, 500, 297, 0, 1},
                                           GrabCase{100, 300, 500, 500, 0, 2},
                                           GrabCase{100, 300, 500, 500, 1, Pan},   // no T to grab in delay mode
                                           GrabCase{100, 100, 500, 100, 0, 0}));   // one column: A

TEST_F(MouseTest, ADraggedCursorSitsUnderThePointerAndStopsAtItsBarsMaximum) {
  cursorsAt(100, 300, 500);
  press(traces(), {100, 50});
  drag(traces(), {250, 60});
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 250);
  EXPECT_EQ(w0.HScroll3->Value(), 250);
  EXPECT_EQ(w0.Label6->Caption(), "250");
  drag(traces(), {-30, 60});  // left of the picture counts as its edge
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 0);
  // Both flags must be back at 0 after a handled move, even though the button is still held.
  EXPECT_EQ(s.ScrollBusy, 0);
  EXPECT_EQ(s.Dragging, 0);

  // The cursor is the screen's first sample plus the pointer's column: A at 99600 stands at column
  // 100, and a drag to 800 would give 100300, past the bar's maximum of 99999.
  screenAt(99500);
  cursorsAt(99600, 300, 500);
  press(traces(), {100, 50});
  drag(traces(), {800, 50});
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 99999);
  EXPECT_EQ(w0.HScroll3->Value(), 99999);
}

TEST_F(MouseTest, ACursorDragRedrawsTheTracesOnlyEveryTwentyFirstMoveAndAtTheRelease) {
  cursorsAt(100, 300, 500);
  press(traces(), {100, 50});
  DrawLaLog log;
  // These twenty moves end at column 120. The cursor follows them although no row is drawn.
  for (int move = 1; move <= 20; ++move) drag(traces(), {100.f + move, 50});
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 120);
  drag(traces(), {121, 50});
  const std::size_t oneRedraw = log.calls.size();
  // One full redraw is one renderer call for each of the 70 rows, 0 to 69. The release adds a
  // second such set and clears the move count.
  EXPECT_EQ(oneRedraw, 70u);
  release(traces(), {121, 50});
  EXPECT_EQ(log.calls.size(), 2 * oneRedraw);
  EXPECT_EQ(s.DragMoves, 0);
}

TEST_F(MouseTest, InTheChildWindowTheTracesFollowThePointerUpToTheRecordsEnds) {
  struct Case {
    std::int32_t start;
    float from, to;
    std::int32_t after;
  };
  // Cursors at sample 0 lie left of the picture for these screen starts, so the press at column
  // 300 meets none of them and pans.
  cursorsAt(0, 0, 0);
  for (const Case& c : {Case{1000, 300, 200, 1100},      // dragged left: later samples
                        Case{1000, 300, 400, 900},
                        Case{50, 300, 400, 0},           // stops at the first sample
                        Case{99000, 300, 100, 99149}}) {  // and 850 pixels before the end
    // The new start is the old one plus from minus to: 1000 + 300 - 200 = 1100. The last case
    // would reach 99200 but is held at 99999 - 850 = 99149.
    screenAt(c.start);
    press(traces(), {c.from, 50});
    drag(traces(), {c.to, 50});
    EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), c.after) << c.start << " " << c.to;
    EXPECT_EQ(w0.HScroll1->Value(), c.after);
    EXPECT_EQ(w0.Label12->Caption(), QString::number(c.after));
    release(traces(), {c.to, 50});
  }
}

class FreeWindowMouse : public MouseTest {
 protected:
  FreeWindowMouse() : MouseTest(true) {}
};

// The direction is the reverse of the child window's: dragging 100 pixels to the left lowers the
// start from 1000 to 900.
TEST_F(FreeWindowMouse, InTheFreeWindowTheViewFollowsThePointer) {
  ASSERT_EQ(w0.mdiParent(), nullptr);
  cursorsAt(0, 0, 0);
  screenAt(1000);
  press(traces(), {300, 50});
  drag(traces(), {200, 50});
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 900);
}

TEST_F(MouseTest, TheRightButtonOpensTheParameterWindowAlsoFromAWindowWithoutIndex) {
  for (form1* window : {&w0, &p.window(1)}) {
    // The tick and the window are reset before each press, so the second window cannot pass on
    // what the first one opened.
    p.main().Parameter_window->setChecked(false);
    forms::Instance<Form2>::get().Hide();
    window->setTag(window == &w0 ? "0" : "");
    press(window->Picture1->widget(), {10, 10}, Qt::RightButton);
    EXPECT_TRUE(p.main().Parameter_window->Checked());
    EXPECT_TRUE(forms::Instance<Form2>::get().Visible());
  }
  p.main().Parameter_window->setChecked(false);
  forms::Instance<Form2>::get().Hide();
  press(surface(), {10, 10}, Qt::RightButton);
  EXPECT_TRUE(forms::Instance<Form2>::get().Visible());
}

// ---- Markers over the screen bar ---------------------------------------------------

TEST_F(MouseTest, OverlappingMarkersGiveTheLastTheSegmentNeverTheTriggerInDelayMode) {
  // A and B share a sample, so their markers coincide. Here the later one, B, is taken, whereas in
  // the trace area A would win.
  cursorsAt(1000, 1000, 5000);
  const float y = 78;
  press(surface(), {float(w0.Line2->X1()), y});
  EXPECT_EQ(s.BarDrag, 1);  // B over A
  press(surface(), {float(w0.Line1->X1() + 1), float(w0.Line1->Y1())});
  EXPECT_EQ(s.BarDrag, 3);
  s.TrigDelayOn = 1;
  press(surface(), {float(w0.Line4->X1()), y});
  EXPECT_EQ(s.BarDrag, Nothing);
  press(surface(), {float(w0.Line4->X1()) + 3, y});  // the reach is strict
  EXPECT_EQ(s.BarDrag, Nothing);
}

TEST_F(MouseTest, ADraggedMarkerMovesItsCursorAlongTheWholeRecordUnderThePointer) {
  cursorsAt(1000, 60000, 5000);
  const double x = w0.Line2->X1();
  press(surface(), {float(x), 78});
  ASSERT_EQ(s.BarDrag, 0);
  drag(surface(), {float(x + 85), 78});
  // 85 pixels of a track of 850 - 48 pixels over 99999 samples.
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 11598);
  EXPECT_EQ(w0.HScroll3->Value(), 11598);
  EXPECT_EQ(w0.Label6->Caption(), "11598");
  EXPECT_EQ(s.BarX, forms::CLng(x + 85));  // the marker is under the pointer
  drag(surface(), {-5, 78});
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 0);
  EXPECT_EQ(s.ScrollBusy, 0);
}

TEST_F(MouseTest, TheDraggedScreenSegmentMovesTheView) {
  cursorsAt(80, 560, 320);
  press(surface(), {float(w0.Line1->X1() + 1), float(w0.Line1->Y1())});
  ASSERT_EQ(s.BarDrag, 3);
  drag(surface(), {float(w0.Line1->X1() + 11), float(w0.Line1->Y1())});
  // 10 pixels of a track of 850 - 58 pixels over 99999 samples.
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 1263);
  EXPECT_EQ(w0.HScroll1->Value(), 1263);
  EXPECT_EQ(s.BarX, forms::CLng(w0.Line1->X1()));
}

TEST_F(MouseTest, AMoveThatGrabbedNothingOrFindsNoTrackChangesNothing) {
  cursorsAt(1000, 60000, 5000);
  press(surface(), {150, 50});
  ASSERT_EQ(s.BarDrag, Nothing);
  drag(surface(), {300, 50});
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 1000);
  EXPECT_EQ(s.ScrollBusy, 0);

  // At 40 pixels, taking off the margins of 48 or 58 leaves a negative track, so there is no
  // usable scale from pixels to samples and the move must leave the positions alone.
  silently([&] { w0.HScroll1->setWidth(40); });  // narrower than the drag's margins
  for (std::uint8_t grabbed : {std::uint8_t(0), std::uint8_t(3)}) {
    // The grab is set directly instead of by a press, so both the cursor drag and the segment drag
    // meet the narrow bar with a pointer movement of 50 pixels.
    s.BarDrag = grabbed;
    s.BarX = 100;
    drag(surface(), {150, 78});
    EXPECT_EQ(s.CursorPos(0, CursorKind::A), 1000);
    EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 0);
    EXPECT_EQ(s.ScrollBusy, 0);
  }
}

}  // namespace
