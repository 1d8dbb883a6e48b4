// The trigger window on a started program: its opening from the tables, the
// level rows, "Update" (the commit that the next capture start sees), the
// level limit, the group editor, the serial panel with "Go" and "Clear
// trigger".

#include "fixture.h"

#include "forms/forms.h"
#include "setup/form2.h"
#include "setup/trig.h"
#include "shell/qvd83.h"
#include "support/driver_log.h"
#include "support/startup.h"

#include <gtest/gtest.h>

namespace {

using namespace o7090::test;

// Number of mask columns one trigger word takes in the driver's flat pattern array, so word n
// starts at n * 71. The columns used below (63, 65, 36) are offsets within that stretch.
constexpr int PatternColumns = 71;

// Opens the window through the main menu, as a user would. State that a test wants to see in the
// window on opening has to be set before this call; later edits go through the returned form.
trig& openTrigger(Startup& program) {
  program.main().mnutrigger_Click();
  return forms::Instance<trig>::get();
}

// Setting a command button's Value to true stands in for a mouse click, so the button's handler
// has run by the time this returns.
void press(forms::CommandButton& button) { button.setValue(true); }

// The last test relies on this pair of values giving a two-board program, where the trigger words
// also have bytes for the second board's channels.
StartupOptions twoBoards() {
  StartupOptions options;
  options.model.model = 2;
  options.model.boards = 1;
  return options;
}

TEST(TriggerWindow, OpensOnTheStoredLevelsWordAndModel) {
  Startup program;
  ProgramState& s = program.state();
  // 504 is the highest useful scroll position: the eight rows then show levels 504 to 511, the end
  // of the 512-entry tables. Row i shows level 504 + i, so the settings of 504, 505 and 506 below
  // appear in rows 0, 1 and 2.
  s.Triglevelcount = 504;
  s.TrigNumber(504) = 12;
  s.TrigMode(505) = 1;
  s.TrigRate(505) = 7;
  s.TrigIf(506) = 1;
  s.RateCode = 1;
  s.ChEnable(8) = 0;  // no channels 8 to 15: no box for byte 1
  s.SelWord = 3;
  // The words lie in one flat table of eight bytes each, so byte 2 of word 3 is entry 26. Its text
  // must turn up in box 2 of the byte editor.
  s.TrigWord(3 * 8 + 2) = "1010XXXX";

  trig& t = openTrigger(program);

  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(t.VScroll2->Value(), 504);
  EXPECT_EQ(t.Label10(0).Caption(), "Level  504   IF");
  EXPECT_EQ(t.Label10(7).Caption(), "Level  511   IF");
  EXPECT_EQ(t.Text3(0).Text(), " 12");
  // A delay level shows its unit in the place of the edge list.
  EXPECT_TRUE(t.Combo6(1).Visible());
  EXPECT_FALSE(t.Combo2(1).Visible());
  EXPECT_FALSE(t.Combo8(1).Visible());
  EXPECT_EQ(t.Combo6(1).Left(), t.Combo8(1).Left());
  EXPECT_EQ(t.Combo6(1).ListIndex(), 7);
  EXPECT_FALSE(t.Combo6(0).Visible());
  // Level 506 was stored with TrigIf 1, so row 2 offers match choices; with TrigIf 0 the same list
  // reads "Enter" and "Exit".
  EXPECT_EQ(t.Combo8(2).List(0), "Match");
  EXPECT_EQ(t.Combo8(2).List(1), "No Match");
  // The qualifier's counts at rate code 1, none chosen.
  ASSERT_EQ(t.Combo3->ListCount(), 255);
  // Entry i reads 4 * (i + 1) at this rate code: the first is 4 and the last, entry 254, is 4 *
  // 255 = 1020.
  EXPECT_EQ(t.Combo3->List(0), "4");
  EXPECT_EQ(t.Combo3->List(254), "1020");
  EXPECT_EQ(t.Combo3->ListIndex(), -1);
  EXPECT_FALSE(t.Label8->Visible());
  // The byte editor shows word 3, where the model has the channels.
  EXPECT_EQ(t.Combo1->ListIndex(), 3);
  EXPECT_EQ(t.Text2(2).Text(), "1010XXXX");
  EXPECT_TRUE(t.Text2(0).Visible());
  EXPECT_FALSE(t.Text2(1).Visible());
  EXPECT_FALSE(t.Text2(4).Visible());
  // Neither lower editor until the user picks one.
  EXPECT_FALSE(t.Frame1->Visible());
  EXPECT_FALSE(t.Frame2->Visible());
}

TEST(TriggerWindow, RowListsStoreIntoTheLevelTheyShow) {
  Startup program;
  ProgramState& s = program.state();
  trig& t = openTrigger(program);

  t.Text3(0).setText("5");
  EXPECT_EQ(s.TrigNumber(0), 5);
  // Changing the condition to 1 also puts the count back to 1, in the table and in the box, so the
  // 5 typed before is lost. Changing it back to 0 further down leaves the count of 6 alone.
  t.Combo7(0).setListIndex(1);
  EXPECT_EQ(s.TrigIf(0), 1);
  EXPECT_EQ(s.TrigNumber(0), 1);
  EXPECT_EQ(t.Text3(0).Text(), "1");
  EXPECT_EQ(t.Combo8(0).List(0), "Match");
  t.Text3(0).setText("6");
  t.Combo7(0).setListIndex(0);
  EXPECT_EQ(t.Combo8(0).List(0), "Enter");
  EXPECT_EQ(t.Combo8(0).List(1), "Exit");
  EXPECT_EQ(s.TrigNumber(0), 6);

  // "Delay" drops the else choice and shows only the unit; "Event" brings
  // the lists back with "-".
  t.Combo7(0).setListIndex(1);
  // The delay mode must clear TrigIf in the table and not just hide its list. Otherwise the old
  // condition would return when the row goes back to "Event".
  t.Combo5(0).setListIndex(1);
  EXPECT_EQ(s.TrigMode(0), 1);
  EXPECT_EQ(s.TrigIf(0), 0);
  EXPECT_EQ(t.Combo7(0).ListIndex(), 0);
  EXPECT_FALSE(t.Combo2(0).Visible() || t.Combo8(0).Visible() || t.Combo7(0).Visible());
  EXPECT_TRUE(t.Combo6(0).Visible());
  t.Combo5(0).setListIndex(0);
  EXPECT_TRUE(t.Combo2(0).Visible() && t.Combo8(0).Visible() && t.Combo7(0).Visible());
  EXPECT_FALSE(t.Combo6(0).Visible());
  EXPECT_EQ(t.Combo7(0).ListIndex(), 0);

  t.Combo15(1).setListIndex(1);
  t.Combo2(1).setListIndex(5);
  t.Combo8(1).setListIndex(1);
  // The unit is stored even though this row was not switched to "Delay"; the table entry does not
  // depend on the mode.
  t.Combo6(2).setListIndex(3);
  EXPECT_EQ(s.TrigAndOr(1), 1);
  EXPECT_EQ(s.trigseq(1), 5);
  EXPECT_EQ(s.TrigEdge(1), 1);
  EXPECT_EQ(s.TrigRate(2), 3);

  // After a scroll the rows store into the levels they now show.
  t.VScroll2->setValue(504);
  EXPECT_EQ(s.Triglevelcount, 504);
  EXPECT_EQ(t.Label10(0).Caption(), "Level  504   IF");
  t.Combo2(0).setListIndex(3);
  EXPECT_EQ(s.trigseq(504), 3);
  // Level 0 keeps its word, which shows that the store used scroll position plus row and not the
  // row number alone.
  EXPECT_EQ(s.trigseq(0), 1);
}

TEST(TriggerWindow, UpdateCommitsBoxesCountsAndWordZeroMirrors) {
  Startup program;
  ProgramState& s = program.state();
  // Set before the window opens, so that the mirrors of word 0 have a distinctive text to receive
  // on Update.
  s.TrigWord(0) = "0101XXXX";
  trig& t = openTrigger(program);
  Qvd83& main = program.main();
  Form2& form2 = forms::Instance<Form2>::get();
  const std::size_t messages = program.dialogs().msgBoxes().size();

  t.Combo1->setListIndex(2);  // word 0 is no longer in the byte editor
  // The first character of byte 0 is channel 7 and lands in mask column 63, the next ones in 64
  // and 65. "1X0" therefore becomes 49, 120, 48: the character codes of 1 and 0, with 120 for a
  // position that is X.
  t.Text2(0).setText("1X0XXXXX");
  // These four boxes cover the count rule at commit: too large gives 1048576, no number gives 1,
  // "&H10" is read as 16 and a negative gives 1. Update writes the result back to the box with a
  // leading blank.
  t.Text3(3).setText("2000000");
  t.Text3(4).setText("abc");
  t.Text3(5).setText("&H10");
  t.Text3(6).setText("-4");
  t.Combo15(0).setListIndex(1);
  // Cleared after the edits, so that the 1 expected below can come from Update alone.
  s.ParamChanged = 0;
  EXPECT_EQ(s.TrigWordMask(63, 2), 120) << "the masks wait for Update";

  press(*t.Command1);

  EXPECT_EQ(s.TrigWord(2 * 8), "1X0XXXXX");
  EXPECT_EQ(s.TrigWordMask(63, 2), 49);
  EXPECT_EQ(s.TrigWordMask(64, 2), 120);
  EXPECT_EQ(s.TrigWordMask(65, 2), 48);
  EXPECT_EQ(t.Text3(3).Text(), " 1048576");
  EXPECT_EQ(s.TrigNumber(3), 1048576);
  EXPECT_EQ(t.Text3(4).Text(), " 1");
  EXPECT_EQ(s.TrigNumber(4), 1);
  EXPECT_EQ(t.Text3(5).Text(), " 16");
  EXPECT_EQ(s.TrigNumber(5), 16);
  EXPECT_EQ(t.Text3(6).Text(), " 1");
  EXPECT_EQ(s.TrigNumber(6), 1);
  // The byte editor shows word 2 at this point, so the mirrors in the other two forms have to be
  // filled from the table's word 0 and not from the boxes on screen.
  EXPECT_EQ(form2.Text2(0).Text(), "0101XXXX");
  EXPECT_EQ(main.Text6(0).Text(), "0101XXXX");
  EXPECT_EQ(s.TrigWord(0), "0101XXXX") << "the mirrored boxes do not echo into word 0";
  // The and/or choice of level 0 is mirrored in three places: the main window's scroll bar and
  // text, and the list in Form2.
  EXPECT_EQ(main.VScroll6->Value(), 1);
  EXPECT_EQ(form2.Combo5->ListIndex(), 1);
  EXPECT_EQ(main.Text7->Text(), "OR");
  EXPECT_EQ(s.ParamChanged, 1);
  EXPECT_EQ(s.Updating, 0);
  EXPECT_EQ(program.dialogs().msgBoxes().size(), messages);
}

TEST(TriggerWindow, UpdateClearsLevelsTheBoardCannotUseWithOneMessage) {
  static const struct {
    std::uint8_t option;
    int level;
    const char* message;
  } cases[] = {{1, 9, "Hardware only support 8 trigger levels."}, {2, 3, "Hardware only support 2 trigger levels."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Startup program;
    ProgramState& s = program.state();
    s.LAPorts(LAPortsIndex::TrigLevelOpt) = c.option;
    trig& t = openTrigger(program);
    // Scrolling to one level before the case's level puts that level in row 1: position 8 shows
    // level 9 there, position 2 shows level 3.
    t.VScroll2->setValue(c.level - 1);
    t.Combo2(1).setListIndex(4);
    t.Combo7(1).setListIndex(1);
    // A level beyond the rows shown.
    const int hidden = c.level + 10;
    s.TrigMode(hidden) = 1;
    s.trigseq(hidden) = 5;

    const std::vector<MsgBoxCall>& messages = program.dialogs().msgBoxes();
    const std::size_t before = messages.size();
    // The answer is queued before the press because the message box opens while the handler is
    // still running.
    program.dialogs().answerMsgBox(forms::vbOK);
    press(*t.Command1);
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back().prompt, c.message);
    EXPECT_EQ(s.trigseq(c.level), 0);
    EXPECT_EQ(s.TrigIf(c.level), 0);
    EXPECT_EQ(s.trigseq(hidden), 0);
    EXPECT_EQ(s.TrigMode(hidden), 1) << "the other settings of a cut level stay";
    EXPECT_EQ(t.Combo2(1).ListIndex(), 0) << "the rows show what is left";
    EXPECT_EQ(s.trigseq(0), 1);

    // No answer is queued this time: after the first cut the tables hold nothing above the limit,
    // so no box may open.
    press(*t.Command1);
    EXPECT_EQ(messages.size(), before + 1) << "nothing more to cut";
  }
}

TEST(TriggerWindow, WhatUpdateCommitsIsWhatTheNextCaptureArms) {
  Startup program;
  ProgramState& s = program.state();
  // Has to exist before the first "go", since it records the patterns that each capture start
  // hands to the driver. Its callback answers 3 to every read.
  DriverLog driver([](int, int) -> std::uint8_t { return 3; });
  s.Capture = 0;
  trig& t = openTrigger(program);
  // Level 0 on word 0 (channels 7 and 5), level 1 on word 7 (channel 31).
  t.Text2(0).setText("1X0XXXXX");
  // Leaving word 0 stores the byte just typed, so the edit survives the switch to word 7.
  t.Combo1->setListIndex(7);
  t.Text2(3).setText("0XXXXXXX");
  // A level stores its word plus one: list index 8 means word 7, just as the 1 in level 0 means
  // word 0.
  t.Combo2(1).setListIndex(8);

  click(program.main(), "go");
  ASSERT_EQ(driver.starts.size(), 1u);
  EXPECT_EQ(driver.starts[0].patterns[63], 120) << "not committed yet";

  press(*t.Command1);
  click(program.main(), "go");
  ASSERT_EQ(driver.starts.size(), 2u);
  const std::vector<std::uint8_t>& patterns = driver.starts[1].patterns;
  std::vector<std::uint8_t> word0(PatternColumns, 120);
  word0[63] = 49;
  word0[65] = 48;
  std::vector<std::uint8_t> word7(PatternColumns, 120);
  // Channel 31 is the first character of byte 3. Its column 36 lies 27 before column 63, where
  // byte 0 starts, which is nine columns for each byte.
  word7[36] = 48;
  // Whole words are compared, so a mask written to a wrong column fails the test as well as a
  // missing one.
  EXPECT_EQ(std::vector<std::uint8_t>(patterns.begin(), patterns.begin() + PatternColumns), word0);
  EXPECT_EQ(std::vector<std::uint8_t>(patterns.begin() + 7 * PatternColumns, patterns.begin() + 8 * PatternColumns),
            word7);
  EXPECT_EQ(s.trigseq(1), 8);
}

TEST(TriggerWindow, GroupEditorBuildsWordsFromBusFieldsByTheirRadix) {
  Startup program;
  ProgramState& s = program.state();
  // Group 20: four bits on channels 0 to 3.
  s.StateMsb(20) = 3;
  for (int b = 0; b < 4; ++b) s.StateCh(b, 20) = b;
  trig& t = openTrigger(program);
  t.Option5(0).setValue(true);
  EXPECT_TRUE(t.Frame1->Visible());
  EXPECT_FALSE(t.Frame2->Visible());
  ASSERT_EQ(t.Combo4(0).ListCount(), 30);
  EXPECT_EQ(t.Combo4(3).List(29), s.StateName(29));

  // Moving the group editor's word moves the byte editor, which keeps what
  // was typed into the word it leaves.
  t.Text2(0).setText("11110000");
  t.VScroll1->setValue(7);
  EXPECT_EQ(s.TrigWord(0), "11110000");
  EXPECT_EQ(t.Combo1->ListIndex(), 7);
  EXPECT_EQ(s.triggroupword, 7);
  EXPECT_EQ(t.Label7->Caption(), "Word 7");
  EXPECT_EQ(t.Command2->Caption(), "Update Word 7");

  t.Combo4(0).setListIndex(20);
  t.Text1(0).setText("A");
  t.Option1(0).setValue(true);
  EXPECT_EQ(s.GroupSel(0, 7), 20);
  // Hexadecimal A is 1010 and fills channels 3 to 0, the last four characters of byte 0. The upper
  // four are X because the conversion starts from blank bytes.
  press(*t.Command2);
  EXPECT_EQ(s.TrigWord(7 * 8), "XXXX1010");
  EXPECT_EQ(t.Text2(0).Text(), "XXXX1010");

  // "Update Word0-511" converts each word by its own radix and discards
  // every typed byte.
  s.GroupSel(0, 9) = 20;
  s.GroupText(0, 9) = "10";
  // Word 9 is read as decimal, so "10" gives the same 1010 that "A" gives in word 7, which stays
  // hexadecimal.
  s.GroupRadix(9) = 1;
  s.TrigWord(3 * 8 + 5) = "1111XXXX";
  press(*t.Command3);
  EXPECT_EQ(s.TrigWord(9 * 8), "XXXX1010");
  EXPECT_EQ(s.TrigWord(7 * 8), "XXXX1010");
  // The 11110000 typed into word 0 is gone: with no field text there, the conversion leaves X
  // everywhere.
  EXPECT_EQ(s.TrigWord(0), "XXXXXXXX");
  EXPECT_EQ(s.TrigWord(3 * 8 + 5), "XXXXXXXX");
}

TEST(TriggerWindow, SerialPanelPairsPresetsAndWidth) {
  Startup program;
  ProgramState& s = program.state();
  trig& t = openTrigger(program);
  t.Option5(1).setValue(true);
  EXPECT_TRUE(t.Frame2->Visible());
  EXPECT_TRUE(t.Option3(0).Value());
  EXPECT_EQ(t.Go->Caption(), "Go to level 0");
  EXPECT_EQ(t.Text5->Text(), "100");
  EXPECT_EQ(t.Combo10->ListIndex(), 1);
  EXPECT_EQ(std::pair(t.Check1->Value(), t.Check2->Value()), std::pair(1, 0));
  EXPECT_EQ(std::pair(t.Check3->Value(), t.Check4->Value()), std::pair(1, 0));

  // Each pair of check boxes works as one choice.
  t.Check1->setValue(0);
  EXPECT_EQ(t.Check2->Value(), 1);
  EXPECT_EQ(s.SerialRadix, 2);
  t.Check2->setValue(0);
  EXPECT_EQ(t.Check1->Value(), 1);
  EXPECT_EQ(s.SerialRadix, 1);
  t.Check1->setValue(0);
  t.Check4->setValue(1);
  EXPECT_EQ(t.Check3->Value(), 0);
  EXPECT_EQ(s.SerialMsbFirst, 1);
  // Switching to the group editor and back must restore the second choice of each pair from the
  // state, not the defaults seen on first showing.
  t.Option5(0).setValue(true);
  t.Option5(1).setValue(true);
  EXPECT_EQ(std::pair(t.Check1->Value(), t.Check2->Value()), std::pair(0, 1));
  EXPECT_EQ(std::pair(t.Check3->Value(), t.Check4->Value()), std::pair(0, 1));

  // Unlike the level counts, this box is corrected as soon as the text changes, and text that is
  // no number stores 0 instead of 1.
  t.Text5->setText("2000000");
  EXPECT_EQ(s.trigpulseno, 1048576);
  EXPECT_EQ(t.Text5->Text(), "1048576");
  t.Text5->setText("abc");
  EXPECT_EQ(s.trigpulseno, 0);

  // I2C while fields 20 to 23 are shown: fields 0 to 7 get the preset.
  t.VScroll4->setValue(20);
  EXPECT_EQ(t.Label9->Caption(), "20");
  t.Text4(0).setText("AB");
  EXPECT_EQ(s.trigserialtext(20), "AB");
  t.Combo9(1).setListIndex(2);
  EXPECT_EQ(s.trigserialbit(21), 2);
  t.Option3(6).setValue(true);
  EXPECT_EQ(s.trigserialmode, 6);
  // Widths are stored as bits minus one, as 7 for "8 Bit" and 2 for "3 Bit" show. The preset thus
  // reads 7, 2, 8, 1, 8, 1, 8, 1 bits. Fields 20 and 21, still on screen, keep their own widths.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.trigserialbit(k), (std::array{6, 1, 7, 0, 7, 0, 7, 0})[k]) << k;
  EXPECT_EQ(t.Combo9(0).Text(), "8 Bit");
  EXPECT_EQ(t.Combo9(1).Text(), "3 Bit");
  EXPECT_TRUE(t.Label12->Visible());
  // I2C overrides the second radix choice made above and hides the bit order boxes, so the order
  // can't be changed in this mode.
  EXPECT_EQ(std::pair(t.Check1->Value(), t.Check4->Value()), std::pair(1, 1));
  EXPECT_EQ(s.SerialRadix, 1);
  EXPECT_EQ(s.SerialMsbFirst, 1);
  EXPECT_FALSE(t.Check3->Visible() || t.Check4->Visible());
  EXPECT_EQ(t.Label11->Caption(), "Ch0 As Data, Ch1 As clock");
  EXPECT_TRUE(t.Label11->Visible());
  t.Option3(1).setValue(true);
  EXPECT_TRUE(t.Label16->Visible() && t.Combo10->Visible() && t.Text5->Visible() && t.Combo11->Visible());
  EXPECT_FALSE(t.Label11->Visible() || t.Label12->Visible());

  // The start level is the byte editor's word too.
  t.VScroll3->setValue(7);
  EXPECT_EQ(t.Go->Caption(), "Go to level 7");
  EXPECT_EQ(t.Combo1->ListIndex(), 7);
  EXPECT_EQ(s.triggroupword, 7);
}

TEST(TriggerWindow, GoRefreshesTheShownRowsOrSaysWhyItWroteNothing) {
  Startup program;
  ProgramState& s = program.state();
  trig& t = openTrigger(program);
  t.Option5(1).setValue(true);
  t.Option3(1).setValue(true);
  t.Combo11->setListIndex(1);  // ">"
  t.Combo10->setListIndex(0);  // "1ns"
  // With the 1ns unit Go raises the 20 to 50 and shows the corrected value in the box. It also
  // empties the second field, and the rows shown are refreshed from the levels it wrote.
  t.Text5->setText("20");
  t.Text4(0).setText("1");
  t.Text4(1).setText("1");

  press(*t.Go);
  EXPECT_EQ(t.Text5->Text(), "50");
  EXPECT_EQ(t.Text4(1).Text(), "");
  EXPECT_EQ(t.Combo5(1).ListIndex(), 1);
  EXPECT_TRUE(t.Combo6(1).Visible());
  EXPECT_EQ(t.Text3(1).Text(), " 2");
  EXPECT_EQ(t.Combo7(2).ListIndex(), 1);
  EXPECT_EQ(t.Combo8(2).List(0), "Match");

  // From level 510 the three levels do not fit.
  t.VScroll3->setValue(510);
  // Levels 510, 511 and 512 would be needed, but the table ends at 511. The count is kept to prove
  // that Go checks the range before writing, so the two levels that would fit stay untouched too.
  const std::int32_t count = s.TrigNumber(511);
  const std::vector<MsgBoxCall>& messages = program.dialogs().msgBoxes();
  const std::size_t before = messages.size();
  program.dialogs().answerMsgBox(forms::vbOK);
  press(*t.Go);
  ASSERT_EQ(messages.size(), before + 1);
  EXPECT_TRUE(messages.back().prompt.startsWith("The serial trigger from level 510 needs trigger "
                                                                "levels up to 512"));
  EXPECT_EQ(s.TrigNumber(511), count);
  EXPECT_EQ(s.trigseq(510), 0);
}

TEST(TriggerWindow, ClearTriggerResetsSetUpButTheSecondBoardsChannels) {
  Startup program(twoBoards());
  ProgramState& s = program.state();
  // Entries 40 and 44 are bytes 0 and 4 of the same word, one on each board. Clearing resets the
  // first and keeps the second.
  s.TrigWord(5 * 8) = "0000XXXX";
  s.TrigWord(5 * 8 + 4) = "1111XXXX";
  s.trigseq(2) = 4;
  s.TrigMode(2) = 1;
  s.TrigRate(2) = 9;
  s.TrigAndOr(2) = 1;
  s.TrigNumber(3) = 40;
  s.trigserialtext(3) = "12";
  s.trigserialbit(3) = 3;
  s.trigserialword = 20;
  s.triggroupword = 7;
  trig& t = openTrigger(program);
  t.Option5(1).setValue(true);
  t.Option3(4).setValue(true);

  press(*t.Command5);

  EXPECT_EQ(s.TrigWord(5 * 8), "XXXXXXXX");
  EXPECT_EQ(s.TrigWord(5 * 8 + 4), "1111XXXX");
  // Level 0 goes back to word 0, stored as 1, while the other levels get 0. The unit and the
  // and/or choice of a level are not part of the reset.
  EXPECT_EQ(s.trigseq(0), 1);
  EXPECT_EQ(s.trigseq(2), 0);
  EXPECT_EQ(s.TrigMode(2), 0);
  EXPECT_EQ(s.TrigNumber(3), 1);
  EXPECT_EQ(s.TrigRate(2), 9);
  EXPECT_EQ(s.TrigAndOr(2), 1);
  EXPECT_EQ(s.trigserialtext(3), "");
  EXPECT_EQ(s.trigserialbit(3), 7);
  EXPECT_EQ(s.trigserialmode, 0);
  EXPECT_TRUE(t.Option3(0).Value());
  EXPECT_FALSE(t.Check3->Visible());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Text4(i).Text(), "");
    EXPECT_EQ(t.Combo9(i).Text(), "8 Bit");
  }
  EXPECT_EQ(t.Label9->Caption(), "0");
  EXPECT_EQ(t.Go->Caption(), "Go to level 0");
  // Still 30 entries: refreshing the window after the reset must not append the group names a
  // second time.
  EXPECT_EQ(t.Combo4(0).ListCount(), 30);
  EXPECT_FALSE(t.Combo4(2).Visible()) << "two boards use two bus fields";
  EXPECT_EQ(t.Combo2(2).ListIndex(), 0);
  EXPECT_EQ(t.Text3(3).Text(), " 1");
}

}  // namespace
