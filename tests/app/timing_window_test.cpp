// The timing window's skeleton: its controls by name, and the start every
// handler shares.

#include "display/form1.h"
#include "support/startup.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Looks controls up at run time by their string names. Single controls are asked for by name
// alone, array controls by name and index. The lookups use EXPECT, so one run reports each missing
// name.
TEST(TimingWindow, HasEveryControlByNameAndTheZoomSteps) {
  StateScope scope;
  form1 window;
  for (const char* name : {"Picture1", "HScroll1",   "HScroll3", "HScroll5", "HScroll6", "HScroll7", "VScroll1",
                           "VScroll2", "ScrollBar1", "Combo1",   "Combo2",   "Command1", "Command2", "Command3",
                           "Label1",   "Label2",     "Label3",   "Label6",   "Label7",   "Label8",   "Label11",
                           "Label12",  "Label13",    "Label14",  "Label15",  "Label17",  "Label18",  "Label19"}) {
    EXPECT_NE(window.control(name), nullptr) << name;
  }
  // Array controls run from index 0 to 69, one for each display row; index 70 must give null.
  for (const char* name : {"Text1", "LabelV1", "LabelV2", "LabelTrig"}) {
    EXPECT_NE(window.control(name, 0), nullptr) << name;
    EXPECT_NE(window.control(name, 69), nullptr) << name;
    EXPECT_EQ(window.control(name, 70), nullptr) << name;
  }
  for (const char* name : {"Line1", "Line2", "Line3", "Line4"}) EXPECT_NE(window.find<forms::LineShape>(name), nullptr);
  // ItemData holds a step's zoom factor in thousandths: 50000 is 50 pixels per sample, 5 is 0.005.
  ASSERT_EQ(window.Combo2->ListCount(), 13);
  EXPECT_EQ(window.Combo2->List(5), "Magnify 1");
  EXPECT_EQ(window.Combo2->ItemData(0), 50000);
  EXPECT_EQ(window.Combo2->ItemData(12), 5);
  EXPECT_EQ(window.Combo1->List(3), "Screen zoom");
  EXPECT_EQ(window.Text1(0).FontName(), "Courier New");
}

struct FrameCase {
  const char* tag;
  std::uint8_t updating;
  bool testUpdating;
  bool proceeds;
  // Not the opposite of proceeds: a handler stopped by Updating 33 returns and leaves its window
  // shown.
  bool hides;
};

class HandlerFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HandlerFrame, ReturnsHidesOrSetsTheCurrentWindow) {
  const FrameCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  form1 window;
  window.setTag("3");
  window.Show();  // a window without an index would hide itself at once
  window.setTag(c.tag);
  s.Updating = c.updating;
  // 9 differs from the window's index 3, so a handler that stops without touching CurWin can be
  // told from one that sets it.
  s.CurWin = 9;
  EXPECT_EQ(window.enterHandler(c.testUpdating), c.proceeds);
  EXPECT_EQ(window.Visible(), !c.hides);
  // value() is evaluated just in the proceeding cases, where the tag is "3"; an empty tag has no
  // index to read.
  EXPECT_EQ(s.CurWin, c.proceeds ? window.index().value() : 9);
}

// The last case fixes the order of the two tests: with an empty tag and Updating 33 the window
// stays visible, so Updating is looked at before the index.
INSTANTIATE_TEST_SUITE_P(Table, HandlerFrame,
                         ::testing::Values(FrameCase{"3", 0, true, true, false},    // works on window 3
                                           FrameCase{"3", 33, true, false, false},  // a procedure is changing controls
                                           FrameCase{"3", 33, false, true, false},  // a handler without the test
                                           FrameCase{"3", 44, true, true, false},   // only 33 stops
                                           FrameCase{"", 0, true, false, true},     // not a timing window
                                           FrameCase{"", 33, true, false, false}));

TEST(TimingWindow, HostsAsChildOrFreeWindow) {
  StateScope scope;
  forms::MdiForm main("Qvd83");
  // Declared after main, so it is destroyed before the parent it points to.
  form1 child(&main);
  form1 free;
  EXPECT_EQ(child.mdiParent(), &main);
  EXPECT_EQ(free.mdiParent(), nullptr);
  EXPECT_EQ(child.ScaleMode(), forms::ScaleUnit::Pixels);
}

}  // namespace
