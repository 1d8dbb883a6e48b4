// The program as the user meets it after start-up in demo mode: the
// demonstration pattern drawn in the first timing window with its row
// names, the cursor read-outs at the start-up rate, and zoom, scrolling and
// a cursor moved through the window's own controls.

#include "display/form1.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/startup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <set>

namespace {

using o7090::test::Startup;

// The y coordinates in the trace picture where name-box slot k's row shows
// its own colour.
std::set<int> traceRowsOf(form1& window, int k, forms::ColorRef colour) {
  const forms::TextBox& name = window.Text1(k);
  const int top = int(name.Top() - window.Picture1->Top());
  std::set<int> ys;
  for (int y = top; y < top + int(name.Height()); ++y) {
    for (int x = 0; x < int(window.Picture1->Width()); ++x) {
      if (window.Picture1->Point(x, y) == colour) ys.insert(y);
    }
  }
  return ys;
}

TEST(StartedProgram, ShowsTheDemonstrationPatternWithNamesAndReadOuts) {
  Startup program;
  ProgramState& s = program.state();
  form1& window = program.timingWindow(0);
  QApplication::processEvents();
  ASSERT_TRUE(program.main().munTiming(0).Checked());
  ASSERT_TRUE(window.Visible());

  // Display rows 6 to 9 are channels 0 to 3; the pattern changes them every
  // 64 samples, so each trace has a high and a low level and the edges between.
  for (int row = 6; row <= 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(window.Text1(row).Text(), s.ChName(0, row));
    EXPECT_FALSE(window.Text1(row).Text().isEmpty());
    EXPECT_GE(traceRowsOf(window, row, s.Scolor(ScolorRole::FirstRow + row)).size(), 2u);
  }
  EXPECT_EQ(window.Text1(0).Text(), "Hex31-0");

  // Cursors A 80, B 560, T 320 at 20 MHz.
  EXPECT_EQ(window.Label6->Caption(), "80");
  EXPECT_EQ(window.Label7->Caption(), "560");
  EXPECT_EQ(window.Label8->Caption(), "320");
  EXPECT_EQ(window.Label17->Caption(), "-24.uS");
  EXPECT_EQ(window.Label18->Caption(), "-12.uS");
  EXPECT_EQ(window.Label19->Caption(), "12.uS");
}

TEST(StartedProgram, ZoomScrollAndCursorBarsWorkTogether) {
  Startup program;
  ProgramState& s = program.state();
  form1& window = program.timingWindow(0);

  window.Combo2->setListIndex(2);  // "Magnify 10", kept around cursor T
  EXPECT_EQ(s.ZoomFactor(0), 10.f);
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 320 - 30);
  EXPECT_EQ(window.Label12->Caption(), "290");

  window.HScroll1->setValue(200);
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 200);
  EXPECT_EQ(window.Label12->Caption(), "200");
  // The markers over the screen bar stand for positions in the whole record.
  EXPECT_DOUBLE_EQ(window.Line4->X1(),
                   window.HScroll1->Left() + 25 + 320 * (window.HScroll1->Width() - 50) / s.RecLen);

  window.HScroll3->setValue(230);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 230);
  EXPECT_EQ(window.Label6->Caption(), "230");
  EXPECT_EQ(window.Label17->Caption(), "-16.5uS");  // 330 samples of 50 ns
  // Cursor A is drawn at 10 pixels per sample, 300 pixels into the traces.
  int dashes = 0;
  for (int y = 0; y < s.RowTop; ++y) dashes += window.Picture1->Point(300, y) == s.Scolor(ScolorRole::CursorA);
  EXPECT_GT(dashes, s.RowTop / 3);

  program.main().displaysample_Click();
  EXPECT_EQ(window.Label17->Caption(), "-330");
}

}  // namespace
