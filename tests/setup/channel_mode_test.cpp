// The channel-mode change: everything that depends on the mode follows it,
// only the modes of the board class are applied, and the many control
// writes redraw the windows once.

#include "fixture.h"

#include "setup/setup.h"

#include <gtest/gtest.h>

namespace {

using namespace o7090::test;

QStringList memoryEntries() {
  forms::ComboBox& memory = parameterWindow().Combo3(0);
  QStringList entries;
  for (int i = 0; i < memory.ListCount(); ++i) entries << memory.List(i);
  return entries;
}

QStringList rowNames(const ProgramState& s, int view) {
  QStringList names;
  for (int r = 0; r < 6; ++r) names << s.ChName(view, r);
  return names;
}

TEST(ChannelMode, OneGigahertzBoardInModeTwo) {
  Startup program(modelOptions(2, false, true));
  ProgramState& s = program.state();
  showEveryWindow(program.main());
  Form2& form2 = parameterWindow();
  form2.Combo3(0).setListIndex(1);
  for (int v = 0; v < 10; ++v) {
    s.ChOrder(7, v) = 3;  // a view's own arrangement
    s.ChDisplay(v, 100) = 1;
    s.StateColDisplay(v, 20) = 0;
  }
  s.TrigWord(1) = "11111111";
  ChangeLog log;
  for (int w = 0; w <= s.MaxRec; ++w) log.watch(*program.timingWindow(w).HScroll3, true);
  s.ParamChanged = 0;
  const std::uint64_t redraws = RedrawBatch::redrawsRun();

  form2.Combo7->setListIndex(2);

  EXPECT_EQ(RedrawBatch::redrawsRun() - redraws, 1u);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), 2);
  EXPECT_EQ(s.ParamChanged, 1);
  EXPECT_EQ(memoryEntries(), (QStringList{"32K", "4mega"}));
  // The memory row ran again for the refilled list.
  EXPECT_EQ(form2.Combo3(0).ListIndex(), 1);
  EXPECT_EQ(s.MemSize, 4194304);
  EXPECT_EQ(program.main().Text4->Text(), "4Mega");
  forms::ComboBox& rates = form2.Combo1(2);
  EXPECT_EQ(rates.List(0), "1GSa(1ns)");
  EXPECT_EQ(rates.List(1), "400MSa(2.5ns)");
  EXPECT_EQ(rates.List(2), "250MSa(4ns)");
  EXPECT_EQ(s.RateMap(1), 2);
  EXPECT_EQ(s.RateMap(2), 3);
  EXPECT_EQ(program.main().VScroll5->Max(), 27);
  EXPECT_EQ(s.ChEnable(7), 1);
  EXPECT_EQ(s.ChEnable(8), 0);
  EXPECT_EQ(s.ChEnable(39), 1);
  EXPECT_EQ(s.ChEnable(40), 0);
  EXPECT_EQ(s.TrigWordMask(54, 0), 120);  // byte 1 is gone with its channels
  for (int v : {0, 9}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(rowNames(s, v), (QStringList{"Hex 7-0", "Dec 7-0", "ASCII 7-0", "Bin 7-0", "Example", "USER1"}));
    for (int r = 0; r < 6; ++r) {
      EXPECT_EQ(s.TrackHeight(v, r), 2);
      EXPECT_EQ(s.ChDisplay(v, r), 0);
    }
    EXPECT_EQ(s.ChOrder(0, v), 16);
    EXPECT_EQ(s.ChOrder(5, v), 5);
    EXPECT_EQ(s.ChOrder(7, v), 31);
    EXPECT_EQ(s.ChOrder(159, v), 30 + 153);
    EXPECT_EQ(s.TrackHeight(v, 7), 0);
    EXPECT_EQ(s.ChDisplay(v, 100), 0);
    const int columns[8] = {16, 17, 18, 19, 4, 5, 6, 7};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(s.StateColGroup(v, c), columns[c]) << c;
    for (int c = 0; c < 30; ++c) EXPECT_EQ(s.StateColDisplay(v, c), c < 8 ? 0 : 1) << c;
  }
}

TEST(ChannelMode, TwoBoardsInModeOneNameTheirGroups) {
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  parameterWindow().Combo7->setListIndex(1);
  EXPECT_EQ(rowNames(s, 3),
            (QStringList{"B1_Hex 15-0", "B2_Hex 15-0", "B1_Bin15-0", "B2_Bin15-0", "B1_Dec 15-0", "B2_Dec 15-0"}));
  EXPECT_EQ(s.StateName(11), "B1_Hex 31-16");
  EXPECT_EQ(s.StateName(13), "B2_Hex 31-16");
  EXPECT_EQ(s.StateName(15), "B2_Bin15-0");
  EXPECT_EQ(s.StateName(24), "Group 24");  // above the named groups: kept
  EXPECT_EQ(memoryEntries(), (QStringList{"16K", "2mega"}));
  parameterWindow().Combo7->setListIndex(2);
  EXPECT_EQ(program.main().VScroll5->Max(), 1);
}

// The rate a mode cannot sample moves to the fastest it can, through the rate row.
TEST(ChannelMode, RateSelectionFollowsTheMode) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  form2.Combo7->setListIndex(2);
  form2.Combo1(2).setListIndex(0);
  ASSERT_EQ(s.RateCode, 0);
  form2.Combo7->setListIndex(1);
  EXPECT_EQ(form2.Combo1(2).ListIndex(), 1);
  EXPECT_EQ(s.RateCode, 1);
  EXPECT_EQ(program.main().Text5->Text(), "500Mhz");
  EXPECT_EQ(program.main().VScroll5->Value(), 1);
  form2.Combo7->setListIndex(0);
  EXPECT_EQ(form2.Combo1(2).ListIndex(), 2);
  EXPECT_EQ(s.RateCode, 3);
}

// A mode the board class lacks is never applied: the 500 MHz board stops at
// mode 1, and its depth, enables and memory entries are those of mode 1.
TEST(ChannelMode, ModeIsLimitedToTheBoardClass) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  s.MemCode = s.MemCodeArr(0) = BoardClass::Mhz500;
  Form2& form2 = parameterWindow();
  form2.Combo3(0).setListIndex(1);
  form2.Combo7->setListIndex(2);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), 1);
  EXPECT_EQ(form2.Combo7->ListIndex(), 1);
  EXPECT_EQ(memoryEntries(), (QStringList{"16K", "1mega"}));
  EXPECT_EQ(s.MemSize, 1048576);
  EXPECT_EQ(s.ChEnable(15), 1);
  EXPECT_EQ(s.ChEnable(16), 0);
  EXPECT_EQ(s.ChEnable(8), 1);
}

TEST(ChannelMode, DoesNothingWhileUpdating) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  s.Updating = 33;
  parameterWindow().Combo7->setListIndex(2);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), 0);
  EXPECT_EQ(s.ChEnable(8), 1);
  EXPECT_EQ(parameterWindow().Combo1(2).List(1), "500MSa(2ns)");
}

}  // namespace
