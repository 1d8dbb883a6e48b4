// The search dialog: the pattern boxes into SearchData, the search through
// the real rendering library on a synthetic record and what it does to the
// cursor and the window, the pattern sources (presets, the levels at the
// cursors, bus groups by radix) and the menu item that opens the dialog.

#include "program.h"

#include "display/display.h"
#include "display/search_dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace {

const QString AllX(32, QLatin1Char('x'));

class SearchDialogTest : public ::testing::Test {
 protected:
  // Opening the dialog through the menu puts it into its normal starting state. With the record
  // all 0, the samples a test sets are the ones a search for a 1 can find.
  SearchDialogTest() {
    p.main().mnuSearch_Click();
    // Record 0 all 0 in every channel.
    for (int plane = 0; plane < 8; ++plane) std::memset(s.CapBuf.plane(plane, 0), 0, s.CapBuf.planeStride());
  }

  // Channels 0-31 (board 1) and 32-63 (board 2) of the sample at position x
  // of record 0, channel mode 0.
  void sampleAt(std::int32_t x, std::uint32_t board1, std::uint32_t board2 = 0) {
    // The position counts from the record's start offset, so a test that changes Adjaddr must do
    // so before it places samples.
    const std::int64_t at = s.Adjaddr(0, 0) + x;
    for (int plane = 0; plane < 8; ++plane) {
      const std::uint32_t word = plane < 4 ? board1 : board2;
      // Planes 0 to 3 take the bytes of board 1 from the lowest up, planes 4 to 7 those of board
      // 2: 0x80000001 puts 0x01 into plane 0 and 0x80 into plane 3.
      s.CapBuf.plane(plane, 0)[at] = std::uint8_t(word >> (8 * (plane % 4)));
    }
  }
  // Fills the boxes without packing them; SearchData follows when a box is validated or a search
  // starts.
  void pattern(const QString& board1, const QString& board2 = AllX) {
    dialog.TextSearch(0).setText(board1);
    dialog.TextSearch(1).setText(board2);
  }
  // Chooses the cursor that is to move, then presses the button by setting its value: direction 0
  // searches forward, 1 backward.
  void search(int kind, int direction) {
    dialog.optVbar(kind).setValue(true);
    dialog.cmdSearch(direction).setValue(true);
  }

  display_test::Program p;
  ProgramState& s = p.s;
  form1& w0 = p.window(0);
  frmSearch& dialog = forms::Instance<frmSearch>::get();
};

// ---- Pattern -------------------------------------------------------------------------

struct PackCase {
  const char* name;
  const char* board1;
  const char* board2;
  int mode;
  const char* shown1;
  const char* shown2;
  // Elements 0 to 3 hold the wanted levels as 16-bit halves, board 1 low and high, then board 2
  // low and high. Elements 4 to 7 are the matching don't-care masks, where a 1 means the bit is
  // ignored; an ignored bit has level 0.
  std::array<std::int32_t, 8> data;
};

class Packing : public SearchDialogTest, public ::testing::WithParamInterface<PackCase> {};

// Validating box 0 normalises and packs both boxes.
TEST_P(Packing, BoxesBecomeTheNormalisedTextAndSearchData) {
  const PackCase& c = GetParam();
  s.LAPorts(LAPortsIndex::chmode) = std::uint8_t(c.mode);
  s.SearchData(8) = 77;  // beyond the pattern: untouched
  pattern(c.board1, c.board2);
  dialog.TextSearch_Validate(0);
  EXPECT_EQ(dialog.TextSearch(0).Text(), c.shown1);
  EXPECT_EQ(dialog.TextSearch(1).Text(), c.shown2);
  for (int e = 0; e < 8; ++e) EXPECT_EQ(s.SearchData(e), c.data[e]) << "element " << e;
  EXPECT_EQ(s.SearchData(8), 77);
}

// The first character is the highest channel, and a short text is filled up with x on the right.
// In the second case "X1a0" becomes x1x0, which gives level 0x4 and mask 0xA in the top digits of
// elements 1 and 5; the lone "0" for board 2 fixes D63 and leaves the mask 0x7FFF.
INSTANTIATE_TEST_SUITE_P(
    Table, Packing,
    ::testing::Values(
        PackCase{"Quarters", "1000000000000001" "0000000000000011", "1111111111111111" "xxxxxxxxxxxxxxx0", 0,
                 "10000000000000010000000000000011", "1111111111111111xxxxxxxxxxxxxxx0",
                 {0x0003, 0x8001, 0x0000, 0xFFFF, 0x0000, 0x0000, 0xFFFE, 0x0000}},
        PackCase{"Other characters and upper-case X are don't care", "X1a0" "1111111111111111" "111111111111",
                 "0", 0, "x1x01111111111111111111111111111", "0xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                 {0xFFFF, 0x4FFF, 0x0000, 0x0000, 0x0000, 0xA000, 0xFFFF, 0x7FFF}},
        PackCase{"A short board-2 box leaves board 1 in place", "00000000000000000000000000000001", "1",
                 0, "00000000000000000000000000000001", "1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                 {0x0001, 0x0000, 0x0000, 0x8000, 0x0000, 0x0000, 0xFFFF, 0x7FFF}},
        PackCase{"Mode 2 shows the low halves only but packs all", "11111111111111110000000000000001",
                 "1111111111111111xxxxxxxxxxxxxxx1", 2, "xxxxxxxxxxxxxxxx0000000000000001",
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1", {0x0001, 0xFFFF, 0x0001, 0xFFFF, 0x0000, 0x0000, 0xFFFE, 0x0000}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the spaces, commas and
      // hyphens of the readable names are replaced. The cast is needed because isalnum is
      // undefined for a negative char.
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// ---- Search ----------------------------------------------------------------------------

TEST_F(SearchDialogTest, ForwardAndBackwardMoveTheCursorToTheMatchAndBringItIntoView) {
  // A start offset other than 0 shows that the cursor gets a position within the record: the match
  // is reported as 5000, not 5007.
  s.Adjaddr(0, 0) = 7;
  p.cursorsAt(0, 1000, 2000, 3000);
  sampleAt(5000, 0x80000001u);  // D31 and D0
  sampleAt(500, 0x80000001u);
  pattern("1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1");

  // Forward from 1000, the match at 500 lies behind the cursor, so 5000 is found first. The label,
  // the cursor's bar and the visible part of the record all have to follow.
  search(CursorKind::A, 0);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 5000);
  EXPECT_EQ(w0.Label6->Caption(), "5000");
  EXPECT_EQ(w0.HScroll3->Value(), 5000);
  EXPECT_EQ(s.ViewObject(0), CursorKind::A);
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 5000 - 300);  // "Magnify 1": 300 pixels into the screen
  EXPECT_EQ(w0.ScrollBar1->Value(), 5000);
  EXPECT_EQ(s.Updating, 0);

  search(CursorKind::A, 1);  // backward from 5000
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 500);
  search(CursorKind::A, 1);  // wraps past 0 to the match at 5000
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 5000);

  // The trigger cursor moves; A and B are only shown again.
  search(CursorKind::T, 0);
  // The trigger cursor started at 3000, so its own position, and not that of A, is where this
  // search begins.
  EXPECT_EQ(s.CursorPos(0, CursorKind::T), 5000);
  EXPECT_EQ(w0.Label8->Caption(), "5000");
  EXPECT_EQ(s.CursorPos(0, CursorKind::B), 2000);
  EXPECT_EQ(w0.Label7->Caption(), "2000");
  EXPECT_EQ(s.ViewObject(0), CursorKind::T);
}

// A search begins beside the cursor and may come round to it again, so a lone match under the
// cursor and no match at all end alike, with the cursor unmoved.
TEST_F(SearchDialogTest, AnOnlyMatchAtTheStartOrNoneLeavesTheCursorWhereItIs) {
  p.cursorsAt(0, 1000, 2000, 3000);
  sampleAt(1000, 0x00000001u);
  pattern("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1");
  search(CursorKind::A, 0);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 1000);
  pattern("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1x");  // matches nowhere
  // The screen is moved away first, so the later 700, which is 1000 - 300, shows that a search
  // without a match still scrolls to the cursor.
  p.screenAt(0, 0);
  search(CursorKind::A, 1);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 1000);
  EXPECT_EQ(w0.HScroll3->Value(), 1000);
  EXPECT_EQ(s.CursorPos(0, CursorKind::FirstSample), 700);  // scrolled to the unchanged cursor
}

TEST_F(SearchDialogTest, EmptyBoxesMatchTheNextPositionAndWrapAtTheEnds) {
  const std::int32_t last = s.RecLen - 1;
  struct Case {
    std::int32_t start;
    int direction;
    std::int32_t expected;
  };
  // Empty boxes become all don't care, so the neighbouring position matches at once. Forward from
  // last - 1 goes to 0 and passes over last, while backward from 0 lands on last.
  for (const Case& c : {Case{10, 0, 11}, Case{last - 1, 0, 0}, Case{last, 0, 0}, Case{10, 1, 9}, Case{0, 1, last}}) {
    p.cursorsAt(0, c.start, 0, 0);
    pattern(QString(), QString());
    search(CursorKind::A, c.direction);
    EXPECT_EQ(s.CursorPos(0, CursorKind::A), c.expected) << "from " << c.start << " direction " << c.direction;
    EXPECT_EQ(dialog.TextSearch(0).Text(), AllX);
  }
}

TEST_F(SearchDialogTest, BoardTwoBitsCountWithTwoBoardsAndNotWithOne) {
  p.cursorsAt(0, 0, 0, 0);
  sampleAt(300, 0, 0x1u);  // D32 high at 300 only
  const QString d32High = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1";
  pattern(AllX, d32High);
  search(CursorKind::A, 0);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 300);

  // One board in channel mode 0: board 2's word is all don't care.
  s.LAPorts(LAPortsIndex::Board2Present) = 0;
  // Sample 451 has D32 at 0, yet it matches: with one board the 1 asked for in D32 no longer
  // counts.
  p.cursorsAt(0, 450, 0, 0);
  search(CursorKind::A, 0);
  EXPECT_EQ(s.CursorPos(0, CursorKind::A), 451);
}

// ---- Pattern sources -------------------------------------------------------------------

TEST_F(SearchDialogTest, PresetsAndCursorLevelsFillTheBoxes) {
  // D15 to D8 are characters 16 to 23 of the box. Their levels are 0 and the eight channels below
  // them are ignored, hence 0 in element 0 and the mask 0x00FF in element 4.
  dialog.OptData(3).setValue(true);  // D15-D8 low
  dialog.cmdTrans->setValue(true);
  EXPECT_EQ(dialog.TextSearch(0).Text(), "xxxxxxxxxxxxxxxx00000000xxxxxxxx");
  EXPECT_EQ(dialog.TextSearch(1).Text(), AllX);
  EXPECT_EQ(s.SearchData(0), 0);
  EXPECT_EQ(s.SearchData(4), 0x00FF);

  // Levels at cursor A by display row: rows 37 down to 6 give D31 to D0,
  // rows 69 down to 38 D63 to D32.
  s.CursorAData.fill(0);
  for (int row : {6, 20, 37, 38, 69}) s.CursorAData(row) = 1;
  // A row of board 1 lands at character 37 - row, so row 20 is character 17, which is D14. For
  // board 2 it is 69 - row, which puts row 69 first and row 38 last.
  QString board1(32, QLatin1Char('0')), board2(32, QLatin1Char('0'));
  board1[31] = board1[37 - 20] = board1[0] = QLatin1Char('1');
  board2[31] = board2[0] = QLatin1Char('1');
  dialog.OptData(4).setValue(true);
  dialog.cmdTrans->setValue(true);
  EXPECT_EQ(dialog.TextSearch(0).Text(), board1);
  EXPECT_EQ(dialog.TextSearch(1).Text(), board2);
}

TEST_F(SearchDialogTest, CursorLevelsOfAGroupRowGiveZero) {
  // Display row 10 shows group 2 instead of channel 4.
  s.ChOrder(10, 0) = 2;
  sampleAt(100, 0xFFFFFFFFu, 0xFFFFFFFFu);
  p.cursorsAt(0, 100, 0, 0);
  // The levels at the cursor are gathered by a redraw, so it has to come after the sample and the
  // cursor are set and before the levels are fetched.
  RedrawTimings();
  dialog.OptData(4).setValue(true);
  dialog.cmdTrans->setValue(true);
  // Row 10 would be D4, which is character 27. All channels are 1 at the cursor, so the single 0
  // comes from the group row.
  EXPECT_EQ(dialog.TextSearch(0).Text(), "111111111111111111111111111" "0" "1111");
}

TEST_F(SearchDialogTest, TickingSearchGroupFillsTheFieldsFromTheStoredOnes) {
  // The stored values are set before the tick because ticking the box is what loads them into the
  // fields.
  s.SearchGroup(0) = 5;
  s.SearchGroup(1) = 40;  // outside the groups: the list shows none
  s.SearchGroupText(2) = "1F";
  s.SearchRadix(0) = 1;
  EXPECT_FALSE(dialog.Frame3->Visible());
  dialog.Check2->setValue(1);
  EXPECT_TRUE(dialog.Frame3->Visible());
  EXPECT_EQ(dialog.Combo4(0).ListCount(), 30);
  EXPECT_EQ(dialog.Combo4(0).ListIndex(), 5);
  EXPECT_EQ(dialog.Combo4(1).ListIndex(), -1);
  // Showing no entry for the unusable 40 must not write anything back into the stored number.
  EXPECT_EQ(s.SearchGroup(1), 40);
  EXPECT_EQ(dialog.Text1(2).Text(), "1F");
  EXPECT_TRUE(dialog.Option1(1).Value());

  // From here the direction is reversed: edits in the fields go straight into the stored values.
  // Clearing the list selection is the exception and keeps the 7.
  dialog.Combo4(1).setListIndex(7);
  dialog.Text1(1).setText("FF");
  dialog.Option1(0).setValue(true);
  EXPECT_EQ(s.SearchGroup(1), 7);
  EXPECT_EQ(s.SearchGroupText(1), "FF");
  EXPECT_EQ(s.SearchRadix(0), 0);
  dialog.Combo4(1).setListIndex(-1);
  EXPECT_EQ(s.SearchGroup(1), 7);
  dialog.Check2->setValue(0);
  EXPECT_FALSE(dialog.Frame3->Visible());
}

// A field of group 0 (channels 0 to msb) and one of group 1 (channels
// `secondFirst` up); word 0 is board 1 (D31 first), word 1 board 2.
struct GroupCase {
  const char* name;
  // Radix 0 reads the texts as hexadecimal, 1 as decimal.
  int radix;
  int bits0;
  const char* text0;
  int bits1;
  int secondFirst;
  const char* text1;
  const char* word0;
  const char* word1;
};

class GroupValues : public SearchDialogTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupValues, UpateWritesEachAppliedFieldAtItsChannels) {
  const GroupCase& c = GetParam();
  // StateMsb holds the highest bit number, one less than the width. The channel table is filled
  // for all 32 bits, so it is StateMsb alone that keeps a narrow group from writing further
  // channels.
  const auto group = [&](int g, int bits, int first) {
    s.StateMsb(g) = bits - 1;
    for (int b = 0; b < 32; ++b) s.StateCh(b, g) = first + b;
  };
  group(0, c.bits0, 0);
  group(1, c.bits1, c.secondFirst);
  s.SearchRadix(0) = std::uint8_t(c.radix);
  // The last two fields point at group 29 and have empty texts, so they add nothing to the words.
  for (int k = 0; k < 4; ++k) s.SearchGroup(k) = std::uint8_t(k < 2 ? k : 29);
  s.SearchGroupText(0) = c.text0;
  s.SearchGroupText(1) = c.text1;
  s.SearchGroupText(2) = s.SearchGroupText(3) = "";
  dialog.Command2->setValue(true);
  EXPECT_EQ(s.SearchWord(0), c.word0);
  EXPECT_EQ(s.SearchWord(1), c.word1);
  EXPECT_EQ(dialog.TextSearch(0).Text(), c.word0);
  EXPECT_EQ(dialog.TextSearch(1).Text(), c.word1);
}

// Eight untouched channels; neighbouring string literals join, so four pieces of eight make one
// word.
#define X8 "XXXXXXXX"
// Hex 1A on channels 0 to 7 gives 00011010 at the end of word 0. Decimal -1 sets all eight bits
// and "2.5" counts as 2, or 0010 in four bits. 4294967295 still fits 32 bits and is applied,
// 4294967296 is skipped. Where fields overlap, the second one overwrites channels 4 to 7 of the
// first. Channel 56 upward fills the front of word 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupValues,
    ::testing::Values(
        GroupCase{"Hex1A", 0, 8, "1A", 8, 8, "", X8 X8 X8 "00011010", X8 X8 X8 X8},
        GroupCase{"HexZeroAppliesEmptySkips", 0, 8, "0", 8, 8, "", X8 X8 X8 "00000000", X8 X8 X8 X8},
        GroupCase{"HexLettersOnlySkip", 0, 8, "XX", 8, 8, "zz", X8 X8 X8 X8, X8 X8 X8 X8},
        GroupCase{"DecimalWithLettersSkips", 1, 8, "12ab", 8, 8, "3", X8 X8 "00000011" X8, X8 X8 X8 X8},
        GroupCase{"DecimalMinusOneSetsEveryBit", 1, 8, "-1", 4, 8, "2.5", X8 X8 "XXXX0010" "11111111", X8 X8 X8 X8},
        GroupCase{"DecimalBeyond32BitsSkips", 1, 8, "4294967296", 8, 8, "4294967295", X8 X8 "11111111" X8,
                  X8 X8 X8 X8},
        GroupCase{"HexBit31OfA32BitGroup", 0, 32, "80000000", 8, 40, "", "1" "0000000" "00000000" "00000000" "00000000",
                  X8 X8 X8 X8},
        GroupCase{"Hex8000InA24BitGroup", 0, 24, "8000", 8, 40, "", X8 "00000000" "10000000" "00000000", X8 X8 X8 X8},
        GroupCase{"TheLaterFieldWinsOnSharedChannels", 0, 8, "FF", 8, 4, "00", X8 X8 "XXXX0000" "0000" "1111",
                  X8 X8 X8 X8},
        GroupCase{"BoardTwoChannels", 0, 4, "5", 8, 56, "81", X8 X8 X8 "XXXX0101", "10000001" X8 X8 X8}),
    [](const auto& info) { return std::string(info.param.name); });
#undef X8

// Group 200 drops the first field as a whole, while the second loses just the bit whose channel is
// 99: F on group 0 leaves 111 in D2 to D0 and D3 stays X.
TEST_F(SearchDialogTest, AGroupNumberOutsideTheTablesLeavesItsFieldOut) {
  s.SearchGroup(0) = 200;
  s.SearchGroup(1) = 0;
  s.StateMsb(0) = 3;
  for (int b = 0; b < 4; ++b) s.StateCh(b, 0) = b;
  s.StateCh(3, 0) = 99;  // no such channel: the bit is left out
  s.SearchGroupText(0) = s.SearchGroupText(1) = "F";
  s.SearchGroupText(2) = s.SearchGroupText(3) = "";
  s.SearchRadix(0) = 0;
  dialog.Command2->setValue(true);
  EXPECT_EQ(s.SearchWord(0), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX111");
}

// ---- Opening -----------------------------------------------------------------------------

TEST_F(SearchDialogTest, OpeningSelectsTheFirstPresetAndShowsTheStoredWord) {
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(dialog.TextSearch(1).Visible());  // two boards
  s.SearchWord(0) = "0000000011111111xxxxxxxxxxxxxxxx";
  // Another preset and a different board count are set before the second opening, so the first
  // preset and the hidden board-2 box must come from the opening itself.
  dialog.OptData(5).setValue(true);
  s.LAPorts(LAPortsIndex::Board2Present) = 0;  // one board
  p.main().mnuSearch_Click();
  EXPECT_TRUE(dialog.OptData(0).Value());
  EXPECT_EQ(dialog.TextSearch(0).Text(), s.SearchWord(0));
  EXPECT_FALSE(dialog.TextSearch(1).Visible());
  EXPECT_FALSE(dialog.lbQualify(0).Visible());
  EXPECT_TRUE(dialog.lbQualify(2).Visible());
}

}  // namespace
