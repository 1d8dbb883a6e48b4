// Group Setup: its opening from the tables, the group edits (name, base,
// width, bit channels) with the renaming of the group rows, and the user
// mnemonic editor (word boxes, mnemonic, code and table selection).

#include "program.h"

#include "display/display.h"
#include "display/group_setup.h"
#include "setup/channel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test gets its own started program and reaches the window through the main menu, so the
// menu's handler runs as it does for a user. Tests write the shared tables through s before
// open(), then act on the controls and read the same tables back. s is bound to the state inside
// p, so p has to be declared first.
class GroupSetupTest : public ::testing::Test {
 protected:
  // The click comes before the instance is fetched, so the returned form has been filled from the
  // tables as they stood at this call. Values meant to be visible at opening must be stored
  // earlier.
  state& open() {
    p.main().munsTATE_Click();
    return forms::Instance<state>::get();
  }

  display_test::Program p;
  ProgramState& s = p.s;
};

TEST_F(GroupSetupTest, OpeningShowsTheGroupAndCodeAndWritesNothing) {
  s.StateCur(0) = 3;
  s.StateName(3) = "Addr";
  s.StateBase(3) = 1;
  s.StateMsb(3) = 7;
  // Channels start at 10, so a list that took the bit number for its channel would fail: bit 0
  // holds 10 and bit 7 holds 17.
  for (int b = 0; b < 32; ++b) s.StateCh(b, 3) = 10 + b;
  // The word is written from bit 23 down to bit 0. Its first eight characters therefore appear in
  // Text2(2) and its last eight in Text2(0).
  s.UserWord(0, 0) = "10xx0101" "11110000" "0000000X";
  s.UserMnemonic(0, 0) = "idle";
  // This copy of the 24 bit bytes of code 0 in table 0 is taken before opening, so a handler that
  // stores while the boxes are being filled shows up in the comparison after the loop.
  const std::vector<std::uint8_t> bits(s.UserWordBits.ptr(0, 0, 0), s.UserWordBits.ptr(0, 0, 0) + 24);

  // The second pass clicks the menu with the window still open, which must show the same values
  // again.
  for (int opening = 0; opening < 2; ++opening) {
    state& d = open();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), "Group Setup");
    EXPECT_EQ(d.Combo2(0).ListCount(), 32);
    EXPECT_EQ(d.Combo2(0).List(31), "32");
    EXPECT_EQ(d.Combo4(0).ListCount(), 64);
    EXPECT_EQ(d.Combo4(31).List(63), s.ChNameList(63));
    EXPECT_EQ(d.VScroll2->Value(), 3);
    EXPECT_EQ(d.Label9->Caption(), "3");
    EXPECT_EQ(d.Text1(0).Text(), "Addr");
    EXPECT_EQ(d.Combo1(0).ListIndex(), 1);
    EXPECT_EQ(d.Combo2(0).ListIndex(), 7);
    for (int b = 0; b < 32; ++b) {
      // StateMsb holds the highest bit number, not the width: 7 shows bits 0 to 7 and hides 8 to
      // 31.
      EXPECT_EQ(d.Combo4(b).Visible(), b <= 7) << b;
      EXPECT_EQ(d.Label8(b).Visible(), b <= 7) << b;
      if (b <= 7) {
        EXPECT_EQ(d.Combo4(b).ListIndex(), 10 + b);
      }
    }
    EXPECT_EQ(d.Label8(31).Caption(), "Bit 31");
    EXPECT_EQ(d.Combo5->ListIndex(), 0);
    EXPECT_EQ(d.Text2(2).Text(), "10xx0101");
    EXPECT_EQ(d.Text2(1).Text(), "11110000");
    EXPECT_EQ(d.Text2(0).Text(), "0000000X");
    EXPECT_EQ(d.Text3->Text(), "idle");
    EXPECT_EQ(s.Updating, 0);
  }
  EXPECT_EQ(s.UserWord(0, 0), "10xx0101" "11110000" "0000000X");
  EXPECT_EQ(std::vector<std::uint8_t>(s.UserWordBits.ptr(0, 0, 0), s.UserWordBits.ptr(0, 0, 0) + 24), bits);
  EXPECT_EQ(s.StateMsb(3), 7);
  EXPECT_EQ(s.StateCh(0, 3), 10);

  // A group number out of range (a settings file) opens the last group.
  const std::size_t messages = p.dialogs().msgBoxes().size();
  s.StateCur(0) = 45;
  EXPECT_EQ(open().VScroll2->Value(), 29);
  // The limited number is also written back, so 45 does not stay in the state, and no message box
  // appears on the way.
  EXPECT_EQ(s.StateCur(0), 29);
  EXPECT_EQ(p.dialogs().msgBoxes().size(), messages);
}

TEST_F(GroupSetupTest, RenamingAGroupRenamesItsRowsAmongTheFirstThirtyOfEveryView) {
  s.StateCur(0) = 4;
  // Rows are matched by the group stored in ChOrder, not by their position, so row 12 of view 1
  // has to be renamed along with row 4 of the ten views.
  s.ChOrder(12, 1) = 4;  // view 1, row 12: group 4
  s.ChOrder(35, 0) = 4;  // below row 30
  s.ChName(0, 35) = "Deep";
  p.main().munsTATETIMING_Click();  // the channel window's group lists follow
  state& d = open();
  d.Text1(0).setText("Bus4");
  EXPECT_EQ(s.StateName(4), "Bus4");
  for (int v = 0; v < 10; ++v) EXPECT_EQ(s.ChName(v, 4), "Bus4") << v;
  EXPECT_EQ(s.ChName(1, 12), "Bus4");
  EXPECT_EQ(s.ChName(0, 35), "Deep");
  EXPECT_EQ(p.window(0).Text1(4).Text(), "Bus4");  // row 4 is the fifth row shown
  channel& ch = forms::Instance<channel>::get();
  EXPECT_EQ(ch.Combo6->List(4), "Bus4");
  EXPECT_EQ(ch.Combo7->List(4), "Bus4");

  // Choosing a group stores its name again over a row's own label.
  s.ChName(3, 2) = "Custom";
  d.VScroll2->setValue(2);
  EXPECT_EQ(s.StateCur(0), 2);
  EXPECT_EQ(d.Text1(0).Text(), s.StateName(2));
  EXPECT_EQ(s.ChName(3, 2), s.StateName(2));
}

TEST_F(GroupSetupTest, WidthBaseAndBitListsStoreTheirChoice) {
  s.StateCur(0) = 0;
  s.StateMsb(0) = 7;
  for (int b = 0; b < 32; ++b) s.StateCh(b, 0) = b;
  state& d = open();

  // The list index is one less than the width and goes into StateMsb unchanged: index 3 leaves
  // bits 0 to 3 visible.
  d.Combo2(0).setListIndex(3);  // 4 bits
  EXPECT_EQ(s.StateMsb(0), 3);
  EXPECT_TRUE(d.Combo4(3).Visible());
  EXPECT_FALSE(d.Combo4(4).Visible());
  EXPECT_FALSE(d.Label8(5).Visible());
  EXPECT_EQ(s.StateCh(5, 0), 5);  // hidden, kept
  d.Combo2(0).setListIndex(7);
  EXPECT_TRUE(d.Combo4(5).Visible());
  EXPECT_EQ(d.Combo4(5).ListIndex(), 5);

  d.Combo1(0).setListIndex(6);
  EXPECT_EQ(s.StateBase(0), 6);  // "USER2"
  d.Combo4(2).setListIndex(40);
  EXPECT_EQ(s.StateCh(2, 0), 40);
  // A list left with no entry stores nothing.
  d.Combo1(0).setListIndex(-1);
  d.Combo4(2).setListIndex(-1);
  d.Combo2(0).setListIndex(-1);
  EXPECT_EQ(s.StateBase(0), 6);
  EXPECT_EQ(s.StateCh(2, 0), 40);
  EXPECT_EQ(s.StateMsb(0), 7);

  // Under the guard the width and "OK" do nothing, the base still stores.
  s.Updating = 33;
  d.Combo2(0).setListIndex(1);
  d.Combo1(0).setListIndex(2);
  d.Command1->setValue(true);
  EXPECT_EQ(s.StateMsb(0), 7);
  EXPECT_EQ(s.StateBase(0), 2);
  EXPECT_TRUE(forms::Instance<state>::loaded());
  s.Updating = 0;

  // The state is moved to group 5 behind the window's back while its bar still stands at 0. After
  // "OK" the state must hold 0 again.
  s.StateCur(0) = 5;
  // The counter is read right before the click, so redraws caused by the earlier edits cannot
  // satisfy the check below.
  const std::uint64_t redraws = RedrawBatch::redrawsRun();
  d.Command1->setValue(true);
  EXPECT_EQ(s.StateCur(0), 0);
  EXPECT_FALSE(forms::Instance<state>::loaded());
  EXPECT_GT(RedrawBatch::redrawsRun(), redraws);
}

// ---- Mnemonic tables ------------------------------------------------------------------

class MnemonicTest : public GroupSetupTest {
 protected:
  // The window is already open when this body runs, because d is initialized first. The words
  // stored here reach the boxes through the table and code selection at the end, which leaves the
  // editor on code 5 of table 2.
  MnemonicTest() {
    s.UserWord(5, 2) = "00000000" "11111111" "00000000";
    s.UserWord(6, 2) = "xxxxxxxx" "xxxxxxxx" "xxxxxxx1";
    s.UserWord(6, 3) = "11111111" "00000000" "11111111";
    s.UserMnemonic(6, 3) = "T3C6";
    d.Combo5->setListIndex(2);
    d.VScroll1->setValue(5);
  }
  state& d = open();
};

struct WordCase {
  const char* name;
  int box;
  const char* typed;
  const char* shown;
  const char* word;
  // A bit is 48 where the word has 0, 49 where it has 1, and 0 where it has x or X.
  std::vector<std::pair<int, int>> bits;  // (bit, UserWordBits)
};

class WordBoxes : public MnemonicTest, public ::testing::WithParamInterface<WordCase> {};

// Box 0 covers bits 7 to 0 and box 2 bits 23 to 16, with the leftmost character as the highest
// bit. Typing "1010xX01" into box 0 thus gives bit 7 the value 49 and bits 3 and 2 the value 0,
// while the text keeps the case of both x's.
TEST_P(WordBoxes, TypingFiltersTheBoxAndStoresWordAndBits) {
  const WordCase& c = GetParam();
  d.Text2(c.box).setText(c.typed);
  EXPECT_EQ(d.Text2(c.box).Text(), c.shown);
  EXPECT_EQ(s.UserWord(5, 2), c.word);
  for (auto [bit, value] : c.bits) EXPECT_EQ(s.UserWordBits(bit, 5, 2), value) << "bit " << bit;
  EXPECT_EQ(s.UserWord(5, 0), "XXXXXXXXXXXXXXXXXXXXXXXX");  // other tables untouched
}

// In the last case the box keeps its three characters, but the stored word is filled up with five
// x's. Without them the middle byte would slide from bits 15 to 8 up to bits 20 to 13.
INSTANTIATE_TEST_SUITE_P(
    Table, WordBoxes,
    ::testing::Values(
        WordCase{"Kept", 0, "1010xX01", "1010xX01", "00000000" "11111111" "1010xX01",
                 {{7, 49}, {6, 48}, {5, 49}, {4, 48}, {3, 0}, {2, 0}, {1, 48}, {0, 49}, {8, 49}, {23, 48}}},
        WordCase{"OtherDigitsBecomeDontCare", 0, "12345678", "1XXXXXXX", "00000000" "11111111" "1XXXXXXX",
                 {{7, 49}, {6, 0}, {0, 0}}},
        WordCase{"AShortBoxLeavesTheOthersInPlace", 2, "000", "000", "000xxxxx" "11111111" "00000000",
                 {{23, 48}, {21, 48}, {20, 0}, {16, 0}, {15, 49}, {8, 49}, {7, 48}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MnemonicTest, TheMnemonicFillsOnlyItsOwnEightBytes) {
  // A table takes 2048 bytes and a code 8, so code 5 of table 2 occupies bytes 4136 to 4143. The
  // bytes on either side, 4135 and 4144, are marked to catch a write that runs over.
  const int field = 2 * 2048 + 5 * 8;
  s.UserMnemonicText(field - 1) = 'Y';
  s.UserMnemonicText(field + 8) = 'Z';
  d.Text3->setText("ABCDEFGHIJ");
  EXPECT_EQ(s.UserMnemonic(5, 2), "ABCDEFGHIJ");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(field)), 8), "ABCDEFGH");
  // The shorter text must overwrite the rest of the field with spaces, or "CDEFGH" from the
  // previous entry would remain behind it.
  d.Text3->setText("ab");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(field)), 8), "ab      ");
  EXPECT_EQ(s.UserMnemonicText(field - 1), 'Y');
  EXPECT_EQ(s.UserMnemonicText(field + 8), 'Z');
}

TEST_F(MnemonicTest, AnotherCodeOrTableShowsItsWordAndEditsGoThere) {
  d.Text2(0).setText("0101");
  d.VScroll1->setValue(6);
  EXPECT_EQ(s.UserCode, 6);
  EXPECT_EQ(d.Label13->Caption(), "6");
  EXPECT_EQ(s.UserWord(5, 2), "00000000" "11111111" "0101xxxx");  // the word left, as the boxes held it
  EXPECT_EQ(d.Text2(0).Text(), "xxxxxxx1");

  // Changing the table keeps the code, so the boxes now show code 6 of table 3.
  d.Combo5->setListIndex(3);
  EXPECT_EQ(d.Label13->Caption(), "6");
  EXPECT_EQ(d.Text2(2).Text(), "11111111");
  EXPECT_EQ(d.Text2(1).Text(), "00000000");
  EXPECT_EQ(d.Text3->Text(), "T3C6");
  EXPECT_EQ(s.UserWord(6, 2), "xxxxxxxx" "xxxxxxxx" "xxxxxxx1");  // showing stores nothing
  d.Text3->setText("T3");
  EXPECT_EQ(s.UserMnemonic(6, 3), "T3");
  EXPECT_EQ(s.UserMnemonic(6, 2), "");
}

// With one board the bit lists offer channels 0 to 31.
TEST(GroupSetupOneBoard, AStoredChannelTheListsLackShowsNoEntryAndStays) {
  o7090::test::StartupOptions options;
  options.model.model = 2;
  // The board setting counts from zero: 0 is one board, which makes 31 the highest channel.
  options.model.boards = 0;
  o7090::test::Startup program(options);
  ProgramState& s = program.state();
  ASSERT_EQ(s.MaxCh, 31);
  s.StateCur(0) = 0;
  s.StateMsb(0) = 7;
  s.StateCh(3, 0) = 40;
  program.main().munsTATE_Click();
  state& d = forms::Instance<state>::get();
  EXPECT_EQ(d.Combo4(3).ListCount(), 32);
  EXPECT_EQ(d.Combo4(3).ListIndex(), -1);
  // Going to group 1 and back fills the lists again. Channel 40 has no entry among the 32, and the
  // resulting index of -1 must not be stored over it.
  d.VScroll2->setValue(1);
  d.VScroll2->setValue(0);
  EXPECT_EQ(d.Combo4(3).ListIndex(), -1);
  EXPECT_EQ(s.StateCh(3, 0), 40);
  d.Combo4(3).setListIndex(9);
  EXPECT_EQ(s.StateCh(3, 0), 9);
}

}  // namespace
