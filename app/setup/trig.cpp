// The trigger window's controls, their lists, captions and places, and the
// binding of their events.

#include "setup/trig.h"

#include <array>

namespace {

// Pixels of the window's client area.
constexpr int WordTop = 22;
constexpr int QualifierTop = 52;
constexpr int RowTop = 84;
// The pitch exceeds RowHeight by 8, so rows keep an 8 pixel gap: row 0 covers 84 to 106 and row 1
// starts at 114.
constexpr int RowPitch = 30;
constexpr int RowHeight = 22;
// Works out as 84 + 30 * 8 + 6 = 330, just below the last level row, which ends at 316.
constexpr int EditorChoiceTop = RowTop + RowPitch * trig::LevelRows + 6;
constexpr int WindowWidth = 810;
constexpr int ByteBoxWidth = 85;
// The group and serial editors share one place below the level table (twips).
constexpr double EditorLeft = 580;
// At 15 twips a pixel this is 352, which is EditorChoiceTop plus one RowHeight. It is a fixed
// number, so a change to the level rows moves EditorChoiceTop but not the editors.
constexpr double EditorTop = 5280;

// Steps of 1, 2 and 5 over eight decades, plus the final "1s", make 25 entries. A list's index is
// the position here, for example 6 for "1us", so reordering changes what an index means.
constexpr std::array<const char*, 25> DelayUnits{"10ns", "20ns", "50ns", "100ns", "200ns", "500ns", "1us", "2us", "5us",
                                                 "10us", "20us", "50us", "100us", "200us", "500us", "1ms", "2ms", "5ms",
                                                 "10ms", "20ms", "50ms", "100ms", "200ms", "500ms", "1s"};
// The position is the index of the Option3 button. If SerialModes grew without a new caption, the
// added entries would be null pointers.
constexpr std::array<const char*, trig::SerialModes> SerialModeCaptions{
    "Width bit ",                 "Width bit with timing",       "Width bit by rising clock", "Width bit by falling clock",
    "1 bit Data by rising clock", "1 bit Data by falling clock", "I2C"};

// Creates member `index` of the array inside `parent`, so `left` and `top` count from that
// parent's corner. The list comes back empty for the caller to fill.
forms::ComboBox& list(forms::ControlArray<forms::ComboBox>& array, forms::Container& parent, int index, int left,
                      int top, int width) {
  forms::ComboBox& combo = array.Load(parent, index, forms::ComboBox::DropDownList);
  combo.Move(left, top, width, RowHeight);
  return combo;
}

// Entries get their indices in the order given, from 0, and handlers work with those indices, so
// the order matters as much as the wording.
void addItems(forms::ComboBox& combo, std::initializer_list<const char*> items) {
  for (const char* item : items) combo.AddItem(item);
}

}  // namespace

// Creates and fills the controls first and binds the events last, so the start texts and ranges
// set on the way run no handler. A control has to be loaded into its array before it is placed or
// bound to a parent's layout.
trig::trig() : Form("trig") {
  setCaption("trigger");
  // Child positions below are in pixels, while the form's own Move at the end takes twips.
  setScaleMode(forms::ScaleUnit::Pixels);
  QStringList words;
  for (int k = 0; k < WordCount; ++k) words << QStringLiteral("Word") + QString::number(k);

  // ---- Word editor: byte 3 leftmost, byte 0 rightmost.
  static constexpr std::array<const char*, 4> ByteCaptions{"B1-CH7-0", "B1-CH15-8", "B1-CH23-16", "B1-CH31-24"};
  static constexpr std::array<const char*, 4> ByteTips{"Trigger word 7-0 (0,1,X)", "Trigger word 15-8 (0,1,X)",
                                                       "Trigger word 23-16 (0,1,X)", "Trigger word 31-24 (0,1,X)"};
  for (int j = 0; j < ByteBoxes; ++j) {
    forms::TextBox& box = Text2.Load(*this, j);
    box.setFontName("Courier");
    box.setMaxLength(8);
    // X is neither 0 nor 1, so patternOf in the mask code reads it as don't care. The limit of 8
    // gives one character per channel of the byte.
    box.setText("XXXXXXXX");
    // Boxes 4 to 19 exist but stay hidden and unplaced, and Label2 and Label6 have no members for
    // them, so loops over those labels must stop at 3.
    if (j >= 4) {
      box.setVisible(false);
      continue;
    }
    // Byte 3 lands at 8 and byte 0 at 8 + 3 * 90 = 278.
    const int left = 8 + (3 - j) * (ByteBoxWidth + 5);
    box.Move(left, WordTop, ByteBoxWidth, RowHeight);
    box.setToolTipText(ByteTips[j]);
    Label2.Load(*this, j, ByteCaptions[j]).Move(left, WordTop - 18, ByteBoxWidth, 16);
    Label6.Load(*this, j).Move(left, WordTop + RowHeight + 2, ByteBoxWidth, 16);
    Label6(j).setVisible(false);
  }
  for (const QString& w : words) Combo1->AddItem(w);
  Combo1->Move(372, WordTop, 100, RowHeight);
  Command1->Move(490, WordTop - 2, 90, 26);

  static constexpr std::array<const char*, 4> Qualifiers{"Off", "Match Occurences", "Duration less or equal",
                                                         "Duration greater or equal"};
  static constexpr std::array<int, 4> QualifierWidths{45, 135, 170, 190};
  // The qualifier options form a group of their own, apart from the editor choice.
  int left = 4;
  for (int q = 0; q < 4; ++q) {
    Option2.Load(*Frame3, q, Qualifiers[q]).Move(left, 2, QualifierWidths[q], RowHeight);
    left += QualifierWidths[q] + 4;
  }
  // The loop leaves `left` at 560, so the frame spans 4 to 568 and Combo3 follows at 572.
  Frame3->Move(4, QualifierTop - 4, left + 4, RowHeight + 6);
  Combo3->Move(left + 12, QualifierTop, 70, RowHeight);
  Label8->Move(left + 88, QualifierTop + 3, 110, 18);

  // ---- Level table
  for (int i = 0; i < LevelRows; ++i) {
    const int top = RowTop + RowPitch * i;
    Label10.Load(*this, i, QStringLiteral("Level ") + forms::Str(i) + QStringLiteral("   IF"))
        .Move(0, top + 3, 90, RowHeight);
    forms::ComboBox& andOr = list(Combo15, *this, i, 92, top, 55);
    addItems(andOr, {"AND", "OR"});
    andOr.setToolTipText("AND:trig when 32ch match   OR:trig when one of 32 ch match");
    addItems(list(Combo5, *this, i, 150, top, 65), {"Event", "Delay"});
    addItems(list(Combo8, *this, i, 218, top, 80), {"Enter", "Exit"});
    forms::ComboBox& word = list(Combo2, *this, i, 300, top, 90);
    // The dash takes index 0, so word k sits at index k + 1 here, whereas in Combo1 it sits at
    // index k.
    word.AddItem("  -");
    for (const QString& w : words) word.AddItem(w);
    forms::TextBox& count = Text3.Load(*this, i);
    count.Move(393, top, 70, RowHeight);
    count.setText(forms::Str(1));
    Label1.Load(*this, i, QStringLiteral("then next level ")).Move(466, top + 3, 95, RowHeight);
    addItems(list(Combo7, *this, i, 563, top, 130), {"-", "else go to level 0"});
    forms::ComboBox& unit = list(Combo6, *this, i, 218, top, 80);
    for (const char* u : DelayUnits) unit.AddItem(u);
    unit.setVisible(false);  // shown on "Delay" rows only
  }
  VScroll2->setMin(0);
  // The largest value is 512 - 8 = 504, at which the last row shows level 511. A larger maximum
  // would run the rows past the final level.
  VScroll2->setMax(WordCount - LevelRows);
  VScroll2->Move(780, RowTop, 17, RowPitch * LevelRows);

  Command4->Move(8, EditorChoiceTop, 90, 24);
  Option5.Load(*this, 0, "Trigger group").Move(120, EditorChoiceTop, 120, RowHeight);
  Option5.Load(*this, 1, "Serial Trigger ").Move(250, EditorChoiceTop, 120, RowHeight);

  // ---- Group editor
  const int editorLeft = forms::twipsToPixels(EditorLeft);
  const int editorTop = forms::twipsToPixels(EditorTop);
  Frame1->Move(editorLeft, editorTop, 730, 130);
  Frame1->setVisible(false);
  for (int k = 0; k < BusFields; ++k) {
    // Field 3 starts at 10 and field 0 at 460, ending at 600, just left of the number format
    // options.
    const int fieldLeft = 10 + (BusFields - 1 - k) * 150;
    list(Combo4, *Frame1, k, fieldLeft, 22, 140);
    Text1.Load(*Frame1, k).Move(fieldLeft, 50, 140, RowHeight);
  }
  Option1.Load(*Frame1, 0, "Hex").Move(610, 20, 80, RowHeight);
  Option1.Load(*Frame1, 1, "Decimal").Move(610, 42, 80, RowHeight);
  Label7->Move(610, 70, 80, 18);
  VScroll1->setMin(0);
  // This bar picks a single word, so it runs to 511, unlike the level bar, which must leave room
  // for eight rows.
  VScroll1->setMax(WordCount - 1);
  VScroll1->Move(700, 18, 17, 100);
  Command2->Move(10, 92, 140, 26);
  Command3->Move(160, 92, 140, 26);

  // ---- Serial editor
  Frame2->Move(editorLeft, editorTop, 730, 215);
  Frame2->setVisible(false);
  for (int m = 0; m < SerialModes; ++m)
    Option3.Load(*Frame2, m, SerialModeCaptions[m]).Move(8, 20 + 26 * m, 190, RowHeight);
  Check1->Move(205, 20, 120, RowHeight);
  Check2->Move(205, 42, 120, RowHeight);
  Check3->Move(205, 72, 125, RowHeight);
  Check4->Move(205, 94, 125, RowHeight);
  QStringList bitCounts;
  // A count of n bits sits at index n - 1, so "8 Bit" is entry 7 and an index needs one added to
  // give the count.
  for (int b = 1; b <= 32; ++b) bitCounts << QString::number(b) + QStringLiteral(" Bit");
  for (int i = 0; i < SerialRows; ++i) {
    const int top = 20 + 26 * i;
    fieldCaption(i).Move(335, top + 3, 110, 18);
    fieldCaption(i).setVisible(false);
    forms::TextBox& value = Text4.Load(*Frame2, i);
    value.Move(448, top, 80, RowHeight);
    value.setMaxLength(8);
    forms::ComboBox& bits = list(Combo9, *Frame2, i, 532, top, 75);
    for (const QString& b : bitCounts) bits.AddItem(b);
  }
  Label9->Move(612, 23, 30, 18);
  VScroll4->setMin(0);
  VScroll4->setMax(124);
  VScroll4->Move(645, 20, 17, 100);
  Label11->Move(335, 128, 260, 18);
  Label16->Move(8, 20 + 26 * SerialModes, 260, 18);
  Label16->setVisible(false);
  // Each entry is 1000 times the one before it.
  addItems(*Combo10, {"1ns", "1us", "1ms", "1s"});
  Combo10->Move(205, 124, 60, RowHeight);
  Combo10->setVisible(false);
  Text5->Move(205, 150, 80, RowHeight);
  Text5->setVisible(false);
  addItems(*Combo11, {"=", ">", "<"});
  Combo11->Move(290, 150, 40, RowHeight);
  Combo11->setVisible(false);
  Check3->setVisible(false);
  Check4->setVisible(false);
  VScroll3->setMin(0);
  VScroll3->setMax(WordCount - 1);
  VScroll3->Move(700, 20, 17, 100);
  Go->Move(560, 150, 130, 26);
  Command5->Move(560, 180, 130, 26);

  // Only the width needs converting, as OpenHeight is already in twips.
  Move(0, 0, forms::pixelsToTwips(WindowWidth), OpenHeight);

  // ---- Events
  Combo15.Click = [this](int i) { Combo15_Change(i); };
  // A pick-only list reports a selection through Click, so Click is bound even where the handler's
  // name ends in _Change.
  Combo2.Click = [this](int i) { Combo2_Click(i); };
  Combo5.Click = [this](int i) { Combo5_Change(i); };
  Combo6.Click = [this](int i) { Combo6_Change(i); };
  Combo7.Click = [this](int i) { Combo7_Change(i); };
  Combo8.Click = [this](int i) { Combo8_Click(i); };
  Text3.Change = [this](int i) { Text3_Change(i); };
  VScroll2->Change = [this] { VScroll2_Change(); };
  Command1->Click = [this] { Command1_Click(); };

  Combo1->Click = [this] { Combo1_Change(); };
  VScroll1->Change = [this] { VScroll1_Change(); };
  Combo4.Click = [this](int k) { Combo4_Change(k); };
  Text1.Change = [this](int k) { Text1_Change(k); };
  Option1.Click = [this](int r) { Option1_Click(r); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  Command4->Click = [this] { Command4_Click(); };

  Option5.Click = [this](int i) { Option5_Click(i); };
  Option3.Click = [this](int m) { Option3_Click(m); };
  Check1->Click = [this] { Check1_Click(); };
  Check2->Click = [this] { Check2_Click(); };
  Check3->Click = [this] { Check3_Click(); };
  Check4->Click = [this] { Check4_Click(); };
  Text4.Change = [this](int i) { Text4_Change(i); };
  Combo9.Click = [this](int i) { Combo9_Click(i); };
  Combo10->Click = [this] { Combo10_Click(); };
  Combo11->Click = [this] { Combo11_Click(); };
  Text5->Change = [this] { Text5_Change(); };
  VScroll3->Change = [this] { VScroll3_Change(); };
  VScroll4->Change = [this] { VScroll4_Change(); };
  Go->Click = [this] { Go_Click(); };
  Command5->Click = [this] { Command5_Click(); };
}

// Maps a row number to one of four separately named labels, which are no control array. A row
// outside 0 to 3 makes at() throw, and raising SerialRows without adding labels here would leave
// null pointers to dereference.
forms::Label& trig::fieldCaption(int row) const {
  const std::array<forms::Label*, SerialRows> captions{Label12, Label13, Label14, Label15};
  return *captions.at(row);
}
