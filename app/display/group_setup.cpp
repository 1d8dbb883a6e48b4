/*
 * Builds the Group Setup window and writes edits straight into the shared program state, with no
 * separate apply step. The upper part works on the group that the bar VScroll2 selects, the lower
 * part on one code of a mnemonic table. Setting a control from code runs its handler as well, so
 * most handlers return at once while Updating is 33, the mark that boxes and lists are being
 * filled. A code's word is kept both as text and as separate bits, and typing in the word boxes
 * stores both.
 */
#include "display/group_setup.h"

#include "display/display.h"
#include "display/group_lists.h"
#include "setup/channel.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr int WordLength = 24;  // characters of a mnemonic pattern, D23 first
constexpr int BoxLength = 8;    // characters of one word box
constexpr int Codes = 256;
constexpr int Tables = 4;
constexpr int ShownRows = 30;  // display rows whose group rows take their group's name
constexpr int Views = 10;

constexpr int BitColumns = 4;
constexpr int BitRows = state::Bits / BitColumns;

// The width group g is shown with: its stored top bit index, kept to 0 to 31.
int shownMsb(const ProgramState& s, int g) { return std::clamp(s.StateMsb(g), 0, state::Bits - 1); }

bool isWordCharacter(QChar c) {
  return c == QLatin1Char('0') || c == QLatin1Char('1') || c == QLatin1Char('x') || c == QLatin1Char('X');
}

}  // namespace

state::state() : Form("state") {
  setCaption("Group Setup");
  setScaleMode(forms::ScaleUnit::Pixels);

  // ---- Groups ----
  Label1->Move(8, 10, 40, 18);
  VScroll2->Move(48, 6, 17, 26);
  VScroll2->setMin(0);
  VScroll2->setMax(GroupCount - 1);
  Label9->Move(70, 10, 28, 18);
  Label2->Move(104, 10, 38, 18);
  forms::TextBox& name = Text1.Load(*this, 0);
  name.Move(142, 6, 112, 22);
  name.setMaxLength(13);
  Label3->Move(262, 10, 34, 18);
  forms::ComboBox& base = Combo1.Load(*this, 0, forms::ComboBox::DropDownList);
  base.Move(296, 6, 82, 22);
  for (const char* entry : {"HEX", "DEC", "ASC", "BIN", "USER0", "USER1", "USER2", "USER3"}) base.AddItem(entry);
  Label4->Move(388, 10, 50, 18);
  forms::ComboBox& width = Combo2.Load(*this, 0, forms::ComboBox::DropDownList);
  width.Move(438, 6, 58, 22);
  for (int n = 1; n <= Bits; ++n) width.AddItem(QString::number(n));

  Label5->Move(8, 40, 200, 18);
  for (int i = 0; i < Bits; ++i) {
    // Bits run down a column before the next column starts, eight rows in each of four. Bit 9
    // lands in column 1, row 1, at left 156 and top 86.
    const int left = 8 + 148 * (i / BitRows);
    const int top = 60 + 26 * (i % BitRows);
    Label8.Load(*this, i, QStringLiteral("Bit ") + QString::number(i)).Move(left, top + 3, 40, 18);
    Combo4.Load(*this, i, forms::ComboBox::DropDownList).Move(left + 40, top, 100, 22);
  }
  Command1->Move(8, 276, 90, 26);
  Command2->Move(106, 276, 120, 26);

  // ---- Mnemonic tables ----
  const int mnemonicTop = 318;
  Combo5->Move(8, mnemonicTop, 82, 22);
  for (int t = 0; t < Tables; ++t) Combo5->AddItem(QStringLiteral("USER") + QString::number(t));
  Label6->Move(100, mnemonicTop + 4, 52, 18);
  VScroll1->Move(152, mnemonicTop - 2, 17, 26);
  VScroll1->setMin(0);
  VScroll1->setMax(Codes - 1);
  Label13->Move(174, mnemonicTop + 4, 30, 18);
  Label7->Move(8, mnemonicTop + 30, 260, 18);
  static constexpr std::array<const char*, WordBoxes> WordTips{"Word D7-D0(0,1,x)", "Word D15-D8(0,1,x)",
                                                               "Word D23-D16(0,1,x)"};
  for (int i = 0; i < WordBoxes; ++i) {
    forms::TextBox& box = Text2.Load(*this, i);
    // Placed in reverse so that the word reads from D23 on the left: box 2 is at 8, box 1 at 96,
    // box 0 at 184.
    box.Move(8 + 88 * (WordBoxes - 1 - i), mnemonicTop + 50, 84, 22);
    box.setFontName("Courier New");
    box.setMaxLength(BoxLength);
    box.setToolTipText(WordTips[i]);
  }
  Label10->Move(280, mnemonicTop + 54, 60, 18);
  Text3->Move(340, mnemonicTop + 50, 110, 22);
  Text3->setMaxLength(10);

  Move(0, 0, forms::pixelsToTwips(610), forms::pixelsToTwips(430));

  // Connected only after the lists are filled and the limits set, so building the window runs none
  // of these handlers.
  VScroll2->Change = [this] { VScroll2_Change(); };
  Text1.Change = [this](int i) { Text1_Change(i); };
  Combo1.Click = [this](int i) { Combo1_Click(i); };
  Combo2.Click = [this](int i) { Combo2_Click(i); };
  Combo4.Click = [this](int i) { Combo4_Click(i); };
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Text2.Change = [this](int i) { Text2_Change(i); };
  Text3->Change = [this] { Text3_Change(); };
  VScroll1->Change = [this] { VScroll1_Change(); };
  Combo5->Click = [this] { Combo5_Click(); };
}

// ---- Groups ----------------------------------------------------------------------

void state::ShowGroupBits(int g) {
  const ProgramState& s = shared();
  const int msb = shownMsb(s, g);
  for (int b = 0; b < Bits; ++b) {
    const bool used = b <= msb;
    // Bits above the top bit keep their stored channel and only lose their controls, so widening
    // the group again brings the old choice back.
    if (used) ShowEntry(Combo4(b), s.StateCh(b, g));
    Combo4(b).setVisible(used);
    Label8(b).setVisible(used);
  }
}

void state::ShowGroupLists(int g) {
  const ProgramState& s = shared();
  ShowEntry(Combo1(0), s.StateBase(g));
  ShowGroupBits(g);
  ShowEntry(Combo2(0), shownMsb(s, g));
}

// The programmatic changes run their handlers: they store the same values
// again, and the name box renames the group rows.
void state::VScroll2_Change() {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  const int g = VScroll2->Value();
  // Must come before ShowGroupLists: Combo4_Click stores under StateCur(0), not under the bar's
  // value, so the new group's channels would otherwise be written into the group just left.
  s.StateCur(0) = g;
  Label9->setCaption(QString::number(g));
  Text1(0).setText(s.StateName(g));
  ShowGroupLists(g);
}

// Runs also while Updating is 33.
void state::Text1_Change(int) {
  ProgramState& s = shared();
  s.StateName(VScroll2->Value()) = Text1(0).Text();
  if (forms::Instance<channel>::loaded()) {
    channel& window = forms::Instance<channel>::get();
    if (window.Visible()) {
      ListGroupNames(*window.Combo6);
      ListGroupNames(*window.Combo7);
    }
  }
  // Group rows among the first 30 display rows carry their group's name.
  for (int v = 0; v < Views; ++v) {
    for (int r = 0; r < ShownRows; ++r) {
      // A code below 30 is a group index: a row with code 4 takes StateName(4), whichever group
      // was renamed.
      const int code = s.ChOrder(r, v);
      if (code < GroupCount) s.ChName(v, r) = s.StateName(code);
    }
  }
  LayoutChannelLabels();
}

// Runs also while Updating is 33.
void state::Combo1_Click(int) {
  const int index = Combo1(0).ListIndex();
  if (index >= 0) shared().StateBase(VScroll2->Value()) = index;
}

void state::Combo2_Click(int) {
  ProgramState& s = shared();
  const int index = Combo2(0).ListIndex();
  if (s.Updating == 33 || index < 0) return;
  // Keeps Combo4_Click from storing while ShowGroupBits sets the channel lists.
  s.Updating = 33;
  const int g = VScroll2->Value();
  // The list index is the top bit, one less than the width shown: picking 8 stores 7 and leaves
  // bits 0 to 7 visible.
  s.StateMsb(g) = index;
  ShowGroupBits(g);
  s.StateCur(0) = g;
  s.Updating = 0;
}

void state::Combo4_Click(int index) {
  ProgramState& s = shared();
  const int channelIndex = Combo4(index).ListIndex();
  const int g = s.StateCur(0);
  // StateCur(0) is shared state, so its range is tested before it serves as an index.
  if (s.Updating == 33 || channelIndex < 0 || g < 0 || g >= GroupCount) return;
  s.StateCh(index, g) = channelIndex;
}

void state::Command1_Click() {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  // The next opening reads this value and so starts with group 0.
  s.StateCur(0) = 0;
  forms::Unload(*this);
  RedrawTimings();
}

void state::Command2_Click() {
  const ProgramState& s = shared();
  LayoutChannelLabels();
  for (int b = 0; b < Bits; ++b) {
    // Written over, or appended to a list that is shorter.
    for (int ch = 0; ch < Bits && ch <= Combo4(b).ListCount(); ++ch) Combo4(b).setList(ch, s.ChNameList(ch));
  }
  RedrawTimings();
}

// ---- Mnemonic tables -------------------------------------------------------------

bool state::editedCode(int& c, int& t) const {
  t = Combo5->ListIndex();
  const QString shown = Label13->Caption();
  if (t < 0 || t >= Tables || !forms::IsNumeric(shown)) return false;
  c = forms::CLng(forms::Val(shown));
  return c >= 0 && c < Codes;
}

QString state::BoxesWord() const {
  QString word;
  // Filling each box to eight characters makes the word 24 long whatever was typed, which the loop
  // in Text2_Change relies on. A box holding 01 gives 01xxxxxx, so the typed digits count as the
  // box's top bits.
  for (int i = WordBoxes - 1; i >= 0; --i) word += ToWidth(Text2(i).Text(), BoxLength, QLatin1Char('x'));
  return word;
}

// Callers set Updating to 33 first. Without it, the Change of the first box would store a word
// mixed from the new code's byte and the old boxes before the others are filled.
void state::ShowCode(int c, int t) {
  const ProgramState& s = shared();
  const QString& word = s.UserWord(c, t);
  for (int i = 0; i < WordBoxes; ++i) Text2(i).setText(word.mid(BoxLength * (WordBoxes - 1 - i), BoxLength));
  Text3->setText(s.UserMnemonic(c, t));
}

void state::CheckWordText(int index) {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  // The setText below raises Change again; the guard stops that from running Text2_Change inside
  // itself.
  s.Updating = 33;
  forms::TextBox& box = Text2(index);
  QString text = box.Text().left(BoxLength);
  for (QChar& c : text) {
    // Replaced rather than removed, so the other characters keep their bit positions: 1a0 becomes
    // 1X0.
    if (!isWordCharacter(c)) c = QLatin1Char('X');
  }
  // The typing position stays where it was.
  const int cursor = box.SelStart();
  box.setText(text);
  box.setSelStart(std::min(cursor, int(text.size())));
  s.Updating = 0;
}

void state::Text2_Change(int) {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  // Each call leaves Updating at 0, so the next box is checked too and not skipped by the guard.
  for (int i = 0; i < WordBoxes; ++i) CheckWordText(i);
  int c = 0, t = 0;
  if (!editedCode(c, t)) return;
  const QString word = BoxesWord();
  s.UserWord(c, t) = word;
  for (int i = 0; i < WordLength; ++i) {
    const QChar bit = word[i];
    // The text starts with D23 while the table counts from D0, so word[0] goes to bit 23 and
    // word[23] to bit 0. 48 and 49 are the character codes of 0 and 1; an x in either case is
    // stored as 0.
    s.UserWordBits(WordLength - 1 - i, c, t) = bit == QLatin1Char('0') ? 48 : bit == QLatin1Char('1') ? 49 : 0;
  }
}

void state::Text3_Change() {
  ProgramState& s = shared();
  int c = 0, t = 0;
  if (s.Updating == 33 || !editedCode(c, t)) return;
  const QString text = Text3->Text();
  s.UserMnemonic(c, t) = text;
  // The renderer's fixed field of the code: 8 one-byte characters, blank-padded.
  const QByteArray bytes = text.toLatin1();
  for (int m = 0; m < BoxLength; ++m) {
    // A table takes 2048 bytes, 256 codes of 8, so code 3 of table 1 starts at 2072. Text3 accepts
    // ten characters, but only the first eight reach this field.
    s.UserMnemonicText(t * 2048 + c * BoxLength + m) = m < bytes.size() ? std::uint8_t(bytes[m]) : ' ';
  }
}

// Runs also while Updating is 33, and sets it itself.
void state::VScroll1_Change() {
  ProgramState& s = shared();
  s.Updating = 33;
  const int t = Combo5->ListIndex();
  const bool table = t >= 0 && t < Tables;
  // The word of the code being left; its bits were stored while it was typed.
  if (table && s.UserCode >= 0 && s.UserCode < Codes) s.UserWord(s.UserCode, t) = BoxesWord();
  // Changed only after the boxes were saved: until here UserCode names the code being left, while
  // the bar already holds the new one.
  s.UserCode = VScroll1->Value();
  Label13->setCaption(QString::number(s.UserCode));
  if (table) ShowCode(s.UserCode, t);
  s.Updating = 0;
}

void state::Combo5_Click() {
  ProgramState& s = shared();
  int c = 0, t = 0;
  if (s.Updating == 33 || !editedCode(c, t)) return;
  s.Updating = 33;
  // Shows the same code number from the newly chosen table. Nothing of the previous table is saved
  // here, because its text was stored as it was typed.
  ShowCode(c, t);
  s.Updating = 0;
}
