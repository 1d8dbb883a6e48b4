// The row controls beside the traces: name boxes and level labels laid out
// by the rows a window draws, and the levels at the cursors.

#include "program.h"

#include "display/display.h"
#include "display/timing_view.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

namespace {

using display_test::silently;

class RowControlsTest : public ::testing::Test {
 protected:
  void showRows(int first, int count) {
    silently([&] {
      w0.VScroll1->setValue(first);
      w0.VScroll2->setValue(count);
    });
  }
  int visibleSlots(const forms::ControlArray<forms::Label>& labels) const {
    int n = 0;
    for (int k = 0; k < form1::Rows; ++k) n += labels(k).Visible() ? 1 : 0;
    return n;
  }

  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
};

TEST_F(RowControlsTest, EachDrawnRowGetsTheNextSlotWithItsNameTipColourAndHeight) {
  showRows(0, 10);  // rows 0 to 10
  s.ChDisplay(0, 3) = 1;
  s.TrackHeight(0, 0) = 0;
  s.TrackHeight(0, 1) = 2;
  s.ChName(0, 6) = "Clock";
  s.Updating = 33;
  LayoutChannelLabels();
  EXPECT_EQ(s.Updating, 0);

  const double top = w0.Picture1->Top();
  EXPECT_EQ(w0.Text1(0).Top(), top);
  EXPECT_EQ(w0.Text1(0).Height(), 18);
  EXPECT_EQ(w0.Text1(1).Top(), top + 18);  // row 1 under an 18-pixel row
  EXPECT_EQ(w0.Text1(2).Top(), top + 18 + 26);
  EXPECT_EQ(w0.Text1(0).ToolTipText(), "Group 0 name");
  EXPECT_EQ(w0.Text1(3).ToolTipText(), "Group 4 name");  // row 3 hidden: row 4 moves up
  EXPECT_EQ(w0.Text1(5).Text(), "Clock");                // row 6, channel 0
  EXPECT_EQ(w0.Text1(5).ToolTipText(), "Edit channel D 0 name");
  EXPECT_EQ(w0.Text1(5).ForeColor(), s.Scolor(ScolorRole::FirstRow + 6));
  const double width = w0.Text1(5).Width();
  EXPECT_EQ(w0.LabelV1(5).Left(), width);
  EXPECT_EQ(w0.LabelV2(5).Left(), width + 10);
  EXPECT_EQ(w0.LabelTrig(5).Left(), width + 20);
  EXPECT_EQ(w0.LabelTrig(5).Top(), w0.Text1(5).Top());
  EXPECT_EQ(w0.LabelTrig(5).Height(), w0.Text1(5).Height());
  for (auto* labels : {&w0.LabelV1, &w0.LabelV2, &w0.LabelTrig}) EXPECT_EQ(visibleSlots(*labels), 10);
  EXPECT_TRUE(w0.Text1(9).Visible());
  EXPECT_FALSE(w0.Text1(10).Visible());
}

TEST_F(RowControlsTest, RowsStopAtTheLastDisplayRowAndSkipChannelsTheModeLacks) {
  s.LAPorts(LAPortsIndex::chmode) = 2;  // channels 0-7 and 32-39
  SetChannelEnable();
  showRows(10, 69);  // rows 10 to 69: channels 4 to 63
  LayoutChannelLabels();
  EXPECT_EQ(visibleSlots(w0.LabelV1), 4 + 8);
  EXPECT_EQ(w0.Text1(4).ToolTipText(), "Edit channel D 32 name");
}

TEST_F(RowControlsTest, LevelsAtTheCursorsStandBesideTheirRows) {
  s.Adjaddr(0, 0) = 20;  // samples of the record start 20 in
  const auto sample = [&](int position, std::uint8_t channels0to7) {
    const int at = 20 + position;
    s.CapBuf(at % 1024, at / 1024, 0, 0) = channels0to7;
  };
  silently([&] {
    w0.HScroll3->setValue(300);
    w0.HScroll5->setValue(400);
    w0.HScroll6->setValue(500);
  });
  for (auto [kind, position] : {std::pair{CursorKind::A, 300}, {CursorKind::B, 400}, {CursorKind::T, 500}}) {
    s.CursorPos(0, kind) = position;
  }
  sample(300, 0b101);  // channels 0 and 2 high at A
  sample(400, 0b010);  // channel 1 at B
  sample(500, 0b100);  // channel 2 at T
  s.ChDisplay(0, 7) = 1;  // channel 1's row hidden
  showRows(0, 69);
  LayoutChannelLabels();
  RedrawTimings();

  // Slots 0-5 the groups, 6 channel 0, 7 channel 2.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(w0.LabelV1(k).Caption(), "0");
  EXPECT_EQ(w0.LabelV1(6).Caption(), "1");
  EXPECT_EQ(w0.LabelV1(7).Caption(), "1");
  EXPECT_EQ(w0.LabelV2(7).Caption(), "0");
  EXPECT_EQ(w0.LabelTrig(7).Caption(), "1");
  // The copies go by display row, hidden rows included.
  EXPECT_EQ(s.CursorBData(7), 1);
  EXPECT_EQ(s.CursorAData(8), 1);
  EXPECT_EQ(s.TrigBarData(6), 0);

  // A window whose Timing item is not ticked keeps its labels; the copies follow.
  p.main().munTiming(0).setChecked(false);
  sample(300, 0);
  s.CurWin = 0;
  ShowVbarData();
  EXPECT_EQ(w0.LabelV1(6).Caption(), "1");
  EXPECT_EQ(s.CursorAData(6), 0);
}

}  // namespace
