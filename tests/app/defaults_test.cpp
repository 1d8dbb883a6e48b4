// The tables the start-up fills, the channel enables, the model's names and
// the trigger word masks.

#include "setup/setup.h"
#include "shell/shell.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// The marker is set for one board too; only the type tells the cases apart, 2 for a second board
// and 0 for none.
void setBoards(ProgramState& s, bool two) {
  s.LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
  s.LAPorts(LAPortsIndex::Board2Type) = two ? 2 : 0;
}

struct GroupCase {
  bool twoBoards;
  int group;
  const char* name;
  // Number base of the group's display. In the rows below Hex goes with 0, Dec with 1, ASC with 2,
  // Bin with 3 and Example with 4.
  std::int32_t base;
  // Highest bit number within the group, so the width is one more: "31-16" is 16 bits wide and has
  // 15 here.
  std::int32_t msb;
  // Channel that feeds bit 0. For "B2_Hex 31-16" that is 48: the second board starts at channel
  // 32, and the group at its bit 16.
  std::int32_t firstChannel;
};

// Printed by board count and group (two cases share a name), never as bytes:
// the padding between the members is uninitialised.
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << (c.twoBoards ? "TwoBoards" : "OneBoard") << "Group" << c.group;
}

class GroupDefaults : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupDefaults, FollowTheBoardCount) {
  const GroupCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  setBoards(s, c.twoBoards);
  FillBoardDefaults(s);
  EXPECT_EQ(s.StateName(c.group), c.name);
  EXPECT_EQ(s.StateBase(c.group), c.base);
  EXPECT_EQ(s.StateMsb(c.group), c.msb);
  EXPECT_EQ(s.StateCh(0, c.group), c.firstChannel);
  // The top bit is checked as well as bit 0, so the channels must run upwards: with first channel
  // 48 and msb 15 it is channel 63.
  EXPECT_EQ(s.StateCh(c.msb, c.group), c.firstChannel + c.msb);
  // Bits above the group keep the channel of their own number.
  if (c.msb < 31) {
    EXPECT_EQ(s.StateCh(31, c.group), 31);
  }
  // Group rows of every view carry the group names.
  if (c.group < 6) {
    // Rows from 6 on belong to single channels, so only groups below 6 have a row of their own.
    // View 9 is the highest view a program with ten records has.
    EXPECT_EQ(s.ChName(9, c.group), c.name);
  }
}

// Groups 24 with two boards and 20 with one show the fallback: a plain numbered name, base 0 and
// all 32 bits from channel 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupDefaults,
    ::testing::Values(GroupCase{true, 1, "B2_Hex31-0", 0, 31, 32}, GroupCase{true, 5, "B1_ASC31-0", 2, 31, 0},
                      GroupCase{true, 6, "Example", 4, 31, 0}, GroupCase{true, 13, "B2_Hex 31-16", 0, 15, 48},
                      GroupCase{true, 23, "B2_Dec 7-0", 1, 7, 32}, GroupCase{true, 24, "Group 24", 0, 31, 0},
                      GroupCase{false, 2, "ASCII 31-0", 2, 31, 0}, GroupCase{false, 4, "Example", 4, 31, 0},
                      GroupCase{false, 11, "Hex 31-24", 0, 7, 24}, GroupCase{false, 19, "Bin 7-0", 3, 7, 0},
                      GroupCase{false, 20, "Group 20", 0, 31, 0}));

TEST(NameDefaults, TwoBoardsNameBothBoardsChannels) {
  StateScope scope;
  ProgramState& s = scope.get();
  setBoards(s, true);
  FillBoardDefaults(s);
  // Channel rows start after six group rows, so the row is the channel plus 6: row 37 is channel
  // 31 and row 38 is channel 32, the first of the second board.
  EXPECT_EQ(s.ChName(3, 6), "B1 Ch 0");
  EXPECT_EQ(s.ChName(3, 37), "B1 Ch 31");
  EXPECT_EQ(s.ChName(3, 38), "B2 Ch 0");
  // This list has no group rows in front, so its index is the channel itself: 63 is channel 31 of
  // the second board.
  EXPECT_EQ(s.ChNameList(63), "B2 Ch 31");
  EXPECT_EQ(s.ChNameList(64), "");
  // With two boards the preselected groups count up from 10: entry 7 gets 17 and search entry 0
  // gets 10. With one board they count from 8, so entry 3 gets 11.
  EXPECT_EQ(s.GroupSel(7, 511), 17);
  EXPECT_EQ(s.SearchGroup(0), 10);
}

TEST(NameDefaults, OneBoardNamesEveryChannelD) {
  StateScope scope;
  ProgramState& s = scope.get();
  setBoards(s, false);
  // Written before the fill to show that rows from 70 on are not overwritten.
  s.ChName(0, 70) = "kept";
  FillBoardDefaults(s);
  EXPECT_EQ(s.ChName(0, 6), "Chan D 0");
  // The two name tables differ with one board: this row keeps its second-board name, while the
  // list below goes on with "Chan D" up to 159.
  EXPECT_EQ(s.ChName(0, 38), "B2 Ch 0");
  EXPECT_EQ(s.ChName(0, 70), "kept");
  EXPECT_EQ(s.ChNameList(159), "Chan D 159");
  EXPECT_EQ(s.GroupSel(3, 0), 11);
  EXPECT_EQ(s.GroupSel(4, 0), 0);
  EXPECT_EQ(s.SearchGroup(3), 11);
  EXPECT_EQ(s.SearchWord(1), QString(32, 'X'));
  EXPECT_EQ(s.SearchGroupText(2), "XX");
}

TEST(MnemonicDefaults, OnlyThePresetsOfTableZeroCanMatch) {
  StateScope scope;
  ProgramState& s = scope.get();
  FillBoardDefaults(s);
  EXPECT_EQ(s.UserMnemonic(0, 0), "/read");
  // The text table holds 8 bytes for each mnemonic, in capitals and padded with blanks. There is
  // no closing zero, so the length is given; entry 1 starts at byte 8 and entry 2 at byte 16.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(0)), 8), "/READ   ");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(8)), 8), "/WRITE  ");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(16)), 8), "RESET   ");
  EXPECT_EQ(s.UserMnemonicText(8192), ' ');
  EXPECT_EQ(s.UserWord(1, 0), "XXXXXXXXXXXXXXXXXXXXXX0X");
  // The indexes are bit, word and table, and bit 0 is the last character of the word. Word 1 ends
  // in "0X", so its bit 1 holds the character code 48 and its bit 0, an X, holds 0.
  EXPECT_EQ(s.UserWordBits(0, 0, 0), 48);
  EXPECT_EQ(s.UserWordBits(1, 0, 0), 0);
  EXPECT_EQ(s.UserWordBits(1, 1, 0), 48);
  EXPECT_EQ(s.UserWordBits(2, 2, 0), 49);
  EXPECT_EQ(s.UserWordBits(23, 2, 0), 0);
  // A word without a preset holds 255, which is neither a digit's code nor the 0 of an X inside a
  // preset. The same value in table 1 shows that the presets stay in table 0.
  EXPECT_EQ(s.UserWordBits(0, 3, 0), 255);
  EXPECT_EQ(s.UserWordBits(0, 0, 1), 255);
  EXPECT_EQ(s.UserWord(255, 3), QString(24, 'X'));
}

TEST(FixedTables, TrigLevelsWordsAndTracks) {
  StateScope scope;
  ProgramState& s = scope.get();
  FillFixedTables(s);
  EXPECT_EQ(s.trigseq(0), 1);
  // The two tables end differently: entry 512 is past the filled part here but is still filled in
  // TrigNumber.
  EXPECT_EQ(s.trigseq(512), 0);
  EXPECT_EQ(s.TrigNumber(512), 1);
  EXPECT_EQ(s.TrigRate(7), 5);
  EXPECT_EQ(s.TrigWord(20479), "XXXXXXXX");
  // The fill of the trigger words stops at 20479; the next entry stays empty and is not set to
  // don't care.
  EXPECT_EQ(s.TrigWord(20480), "");
  EXPECT_EQ(s.RateMap(27), 34);
  EXPECT_EQ(s.SerialFieldName(2), "8 bit Commend");
  EXPECT_EQ(s.trigserialbit(511), 7);
  // The first six entries keep their own number. From entry 6 on the order jumps ahead by 24, so 6
  // gives 30 and 159 gives 183.
  EXPECT_EQ(s.ChOrder(5, 9), 5);
  EXPECT_EQ(s.ChOrder(6, 9), 30);
  EXPECT_EQ(s.ChOrder(159, 3), 183);
  EXPECT_EQ(s.TrackHeight(9, 5), 2);
  EXPECT_EQ(s.TrackHeight(9, 6), 0);
  EXPECT_EQ(s.StateColGroup(4, 10), 16);
  EXPECT_EQ(s.StateColDisplay(4, 11), 0);
  EXPECT_EQ(s.StateColDisplay(4, 12), 1);
}

// ---- Channel enables by class and mode ------------------------------------------

struct EnableCase {
  std::uint8_t memCode;
  std::uint8_t mode;
  std::vector<std::pair<int, int>> enabled;  // inclusive ranges
};

class ChannelEnables : public ::testing::TestWithParam<EnableCase> {};

TEST_P(ChannelEnables, FollowClassAndMode) {
  const EnableCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  s.MemCode = c.memCode;
  s.LAPorts(LAPortsIndex::chmode) = c.mode;
  // Starts with every channel on, so a disabled one must really be written to 0, and an entry past
  // the last channel shows whether it was touched.
  s.ChEnable.fill(1);
  SetChannelEnable();
  for (int ch = 0; ch <= 167; ++ch) {
    bool expected = false;
    // A channel counts as enabled when one of the ranges holds it; an empty list therefore expects
    // 0 for all 168 channels.
    for (auto [from, to] : c.enabled) expected = expected || (ch >= from && ch <= to);
    EXPECT_EQ(s.ChEnable(ch), expected ? 1 : 0) << "channel " << ch;
  }
  EXPECT_EQ(s.ChEnable(168), 1);  // beyond the channels, left alone
}

// Class 17 has the same channels in the modes listed. Class 18 halves them in mode 1, and class 19
// halves them in mode 1 and again in mode 2, leaving 8 of each board's 32. Classes 15 and 0 enable
// none.
INSTANTIATE_TEST_SUITE_P(Table, ChannelEnables,
                         ::testing::Values(EnableCase{17, 0, {{0, 63}}}, EnableCase{17, 2, {{0, 63}}},
                                           EnableCase{18, 1, {{0, 15}, {32, 47}}}, EnableCase{18, 2, {{0, 63}}},
                                           EnableCase{19, 0, {{0, 63}}}, EnableCase{19, 1, {{0, 15}, {32, 47}}},
                                           EnableCase{19, 2, {{0, 7}, {32, 39}}}, EnableCase{15, 0, {}},
                                           EnableCase{0, 0, {}}));

// ---- Model names ------------------------------------------------------------------

struct CaptionCase {
  std::uint8_t memCode;
  std::uint8_t levels;
  std::uint8_t board2Present;
  std::uint8_t board2Type;
  const char* caption;  // nullptr: no name
};

class ModelCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ModelCaptions, NameTheConfiguration) {
  const CaptionCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  s.MemCode = c.memCode;
  s.LAPorts(LAPortsIndex::TrigLevelOpt) = c.levels;
  s.LAPorts(LAPortsIndex::Board2Present) = c.board2Present;
  s.LAPorts(LAPortsIndex::Board2Type) = c.board2Type;
  const std::optional<QString> caption = ModelCaption(s);
  if (c.caption) {
    // A missing name compares as "(none)", so the test fails with a readable text and does not
    // throw.
    EXPECT_EQ(caption.value_or("(none)"), c.caption);
  } else {
    EXPECT_FALSE(caption.has_value());
  }
}

// The board part of the name follows two values: a marker of 128 with a type gives 7090, a marker
// of 128 with type 0 gives 7050, and neither gives the LVDS name. Levels 0, 1 and 2 read as 512, 8
// and 2; a level of 3 gives no name.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelCaptions,
    ::testing::Values(CaptionCase{17, 0, 128, 4, "LA-7090-K512 (250 MHz, 256 K Memory,512 levels)"},
                      CaptionCase{17, 1, 128, 0, "LA-7050-K8 (250 MHz, 256 K Memory,8 levels)"},
                      CaptionCase{18, 0, 0, 0, "LA-7050LVDS-M512 (500 MHz, 1 Mega Memory,512 levels)"},
                      CaptionCase{19, 2, 128, 3, "LA-7090-G2 (1 GHz, 4 Mega Memory,2 levels)"},
                      CaptionCase{19, 0, 0, 3, nullptr},    // second board without the marker
                      CaptionCase{15, 0, 128, 0, nullptr},  // the older board has no name
                      CaptionCase{18, 3, 128, 0, nullptr}));

// ---- Trigger word masks --------------------------------------------------------------

class TrigWordMasks : public ::testing::Test {
 protected:
  // The class must be set before SetChannelEnable, which derives the channels from it, and the
  // masks need those channels.
  void SetUp() override {
    FillFixedTables(s);
    s.MemCode = BoardClass::Ghz1;
    SetChannelEnable();
  }
  // A row is 71 characters: 64 channels from 63 down to 0, with a separator column between bytes
  // that also holds an x. Channel c stands at column 70 - c - c / 8, so channel 7 is at 63 and
  // channel 39 at 27.
  std::string row(int w) {
    std::string text;
    for (int c = 0; c <= 70; ++c) text += static_cast<char>(s.TrigWordMask(c, w));
    return text;
  }
  StateScope scope;
  // Bound to the member above it, so the two must stay in this order: members are initialised as
  // declared.
  ProgramState& s = scope.get();
};

TEST_F(TrigWordMasks, AllDontCareAtStartup) {
  BuildTrigWordMasks();
  EXPECT_EQ(row(0), std::string(71, 'x'));
  EXPECT_EQ(row(511), std::string(71, 'x'));
}

TEST_F(TrigWordMasks, PutEachChannelInItsColumn) {
  s.TrigWord(0) = "1X0XXXXX";   // byte 0: channel 7 is 1, channel 5 is 0
  s.TrigWord(8 * 3 + 7) = "0";  // word 3, byte 7: a short text, channel 63 is 0
  // Only 0 and 1 count. The blank, the letters and the exclamation mark all become x, as the
  // result for row 9 shows.
  s.TrigWord(8 * 9 + 4) = "x1 ab0!1";
  BuildTrigWordMasks();
  std::string expected(71, 'x');
  expected[63] = '1';
  expected[65] = '0';
  EXPECT_EQ(row(0), expected);
  expected = std::string(71, 'x');
  expected[0] = '0';
  EXPECT_EQ(row(3), expected);
  EXPECT_EQ(row(9).substr(27, 8), "x1xxx0x1");  // byte 4: channels 39 down to 32
}

TEST_F(TrigWordMasks, DisabledBytesAreDontCare) {
  // Every byte asks for ones, so whatever turns to x below was taken out by the channel enables
  // and not by the text.
  for (int j = 0; j < 8; ++j) s.TrigWord(j) = "11111111";
  s.LAPorts(LAPortsIndex::chmode) = 2;
  SetChannelEnable();
  BuildTrigWordMasks();
  // Mode 2 leaves channels 0 to 7 and 32 to 39. They fill columns 63 to 70 and 27 to 34, so 27 and
  // 28 x's surround the first block.
  EXPECT_EQ(row(0), std::string(27, 'x') + "11111111" + std::string(28, 'x') + "11111111");
  s.MemCode = BoardClass::Older;
  SetChannelEnable();
  BuildTrigWordMasks();
  EXPECT_EQ(row(0), std::string(71, 'x'));
}

}  // namespace
