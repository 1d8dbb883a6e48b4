// The trigger window's editors: the word editor (byte boxes and word
// selector), the group editor (bus fields of a word), the serial editor with
// the generator's "Go" and "Clear trigger", and the switch between the two
// lower editors.

#include "setup/setup.h"
#include "setup/trig.h"
#include "setup/trig_tables.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Groups = 30;
constexpr int HighestFirstField = 124;
constexpr int HighestWord = TriggerWords - 1;

// Word and field numbers that index the tables, kept inside them whatever a
// settings file held.
int selectedWord(ProgramState& s) { return s.SelWord = std::clamp(s.SelWord, 0, HighestWord); }
// One number serves both lower editors: it is the word whose group fields are edited and the start
// level GenerateSerialTrigger reads. The clamped value is written back, so later direct reads of
// triggroupword see it too.
int groupWord(ProgramState& s) { return s.triggroupword = std::clamp(s.triggroupword, 0, HighestWord); }
int firstField(ProgramState& s) { return s.trigserialword = std::clamp(s.trigserialword, 0, HighestFirstField); }

bool ticked(const forms::CheckBox& box) { return box.Value() == 1; }

}  // namespace

// ---- Word editor ----------------------------------------------------------------

void trig::ShowSelectedWordBytes() {
  ProgramState& s = shared();
  const int w = selectedWord(s);
  // A word takes eight consecutive TrigWord entries and the boxes show the first four: word 3
  // shows entries 24 to 27.
  for (int j = 0; j < 4; ++j) Text2(j).setText(s.TrigWord(w * 8 + j));
}

// Writes into the word SelWord names at that moment, so it has to run before SelWord moves on.
void trig::storeSelectedWordBytes() {
  ProgramState& s = shared();
  const int w = selectedWord(s);
  for (int j = 0; j < 4; ++j) s.TrigWord(w * 8 + j) = Text2(j).Text();
}

void trig::Combo1_Change() {
  const int index = Combo1->ListIndex();
  if (index < 0) return;
  // The word being left keeps what was typed.
  storeSelectedWordBytes();
  // Changed between the store and the show: earlier, the old word's text would land in the new
  // word; later, the boxes would show the old word again.
  shared().SelWord = index;
  ShowSelectedWordBytes();
}

// ---- Group editor ---------------------------------------------------------------

void trig::VScroll1_Change() {
  const int w = VScroll1->Value();
  Combo1->setListIndex(w);
  // Set before the fields are filled, because Combo4_Change and Text1_Change store into the word
  // named here. A handler running during the fill must already find w, or the new word's values
  // would go into the previous one.
  shared().triggroupword = w;
  showGroupFields(w);
}

void trig::showGroupFields(int w) {
  const ProgramState& s = shared();
  Label7->setCaption(QStringLiteral("Word") + forms::Str(w));
  for (int k = 0; k < BusFields; ++k) {
    SelectListed(Combo4(k), s.GroupSel(k, w));
    Text1(k).setText(s.GroupText(k, w));
  }
  // A stored radix without a button of that index leaves the buttons as they are.
  if (forms::OptionButton* radix = Option1.find(s.GroupRadix(w))) radix->setValue(true);
  Command2->setCaption(QStringLiteral("Update Word") + forms::Str(w));
}

void trig::Combo4_Change(int k) {
  ProgramState& s = shared();
  storeChoice(Combo4(k), s.GroupSel(k, groupWord(s)));
}

// Keeps the text with the group only; the word's bytes are rebuilt from it by Command2_Click or
// Command3_Click.
void trig::Text1_Change(int k) {
  ProgramState& s = shared();
  s.GroupText(k, groupWord(s)) = Text1(k).Text();
}

void trig::Option1_Click(int radix) {
  ProgramState& s = shared();
  s.GroupRadix(groupWord(s)) = static_cast<std::uint8_t>(radix);
}

void trig::Command2_Click() {
  ProgramState& s = shared();
  const int w = groupWord(s);
  // All eight bytes go to don't care first, so whatever Group2Word does not write keeps nothing of
  // the old pattern. For word 2 these are entries 16 to 23.
  for (int j = 0; j < 8; ++j) s.TrigWord(w * 8 + j) = QStringLiteral("XXXXXXXX");
  s.WorkWord = w;
  Group2Word(s);
  // Shows the word in SelWord, which need not be the one just rebuilt.
  ShowSelectedWordBytes();
}

void trig::Command3_Click() {
  ProgramState& s = shared();
  for (int e = 0; e < TriggerWords * 8; ++e) s.TrigWord(e) = QStringLiteral("XXXXXXXX");
  // WorkWord is itself the loop counter, since Group2Word takes no word number. Group2Word must
  // therefore leave it unchanged, and it ends one past the last word.
  for (s.WorkWord = 0; s.WorkWord < TriggerWords; ++s.WorkWord) Group2Word(s);
  ShowSelectedWordBytes();
}

void trig::Command4_Click() { forms::Instance<Qvd83>::get().munsTATE_Click(); }

// ---- The editor switch ----------------------------------------------------------

void trig::fillGroupLists() {
  const ProgramState& s = shared();
  for (int k = 0; k < BusFields; ++k) {
    for (int g = 0; g < Groups; ++g) Combo4(k).setList(g, s.StateName(g));
  }
}

// The argument is ignored; the two option buttons decide which frame is shown and filled.
// Command5_Click relies on this to refresh whichever editor is open.
void trig::Option5_Click(int) {
  ProgramState& s = shared();
  // Two boards work with two bus fields of 16 bits per word.
  const bool two = hasTwoBoards(s);
  for (int k = 2; k < BusFields; ++k) {
    Combo4(k).setVisible(!two);
    Text1(k).setVisible(!two);
  }
  SelectListed(*Combo10, s.pserialTrigrate);
  SelectListed(*Combo11, s.pmodeTrigrate);
  Text5->setText(forms::NumText(s.trigpulseno));
  const bool group = Option5(0).Value();
  const bool serial = Option5(1).Value();
  Frame1->setVisible(group);
  Frame2->setVisible(serial);
  if (group) {
    // The names go in before showGroupFields selects among them.
    fillGroupLists();
    VScroll1->setValue(groupWord(s));
    showGroupFields(groupWord(s));
  }
  if (!serial) return;
  fillGroupLists();
  VScroll3->setValue(groupWord(s));
  VScroll4->setValue(firstField(s));
  Label9->setCaption(forms::NumText(firstField(s)));
  Go->setCaption(QStringLiteral("Go to level") + forms::Str(groupWord(s)));
  showFieldRows();
  if (forms::OptionButton* mode = Option3.find(s.trigserialmode)) mode->setValue(true);
  Label11->setVisible(s.trigserialmode >= 2 && s.trigserialmode < SerialModes);
  // Any stored radix but 1 shows as the second box, matching the generator, which reads only 1 as
  // hexadecimal.
  const bool hex = s.SerialRadix == 1;
  (hex ? Check1 : Check2)->setValue(1);
  (hex ? Check2 : Check1)->setValue(0);
  const bool msbFirst = s.SerialMsbFirst == 1;
  (msbFirst ? Check4 : Check3)->setValue(1);
  (msbFirst ? Check3 : Check4)->setValue(0);
}

// ---- Serial editor --------------------------------------------------------------

void trig::showFieldRows() {
  ProgramState& s = shared();
  const int first = firstField(s);
  for (int i = 0; i < SerialRows; ++i) {
    Text4(i).setText(s.trigserialtext(first + i));
    // The stored bit count is one less than the real one, as the generator adds 1: entry 7 means
    // eight bits.
    SelectListed(Combo9(i), s.trigserialbit(first + i));
    fieldCaption(i).setCaption(s.SerialFieldName(first + i));
  }
}

void trig::Option3_Click(int mode) {
  ProgramState& s = shared();
  s.trigserialmode = static_cast<std::uint8_t>(mode);
  // Everything that depends on the mode is hidden first, so each case below only has to show its
  // own controls.
  for (forms::Control* c : std::initializer_list<forms::Control*>{Label16, Combo10, Text5, Combo11, Check3, Check4})
    c->setVisible(false);
  for (int i = 0; i < SerialRows; ++i) fieldCaption(i).setVisible(mode == 6);
  switch (mode) {
    case 1:
      for (forms::Control* c : std::initializer_list<forms::Control*>{Label16, Combo10, Text5, Combo11})
        c->setVisible(true);
      break;
    case 2:
    case 3:
      Label11->setCaption(" Ch31 As clock");
      break;
    // Bit order matters to the generator from mode 4 up, so the order boxes appear here. Mode 6
    // keeps them hidden and fixes the order itself.
    case 4:
    case 5:
      Check3->setVisible(true);
      Check4->setVisible(true);
      Label11->setCaption("Ch0 As Data, Ch1 As clock");
      break;
    case 6: {
      Label11->setCaption("Ch0 As Data, Ch1 As clock");
      // An I2C transfer: 7-bit address, r/w and ack, command, ack, two data
      // bytes with their acks; most significant bit first, in hexadecimal.
      static constexpr std::array<std::uint8_t, 8> I2cBits{6, 1, 7, 0, 7, 0, 7, 0};
      // Choosing mode 6 overwrites the bit counts of fields 0 to 7. Stored less one, they stand
      // for 7, 2, 8, 1, 8, 1, 8 and 1 bits, 36 in all.
      for (int k = 0; k < static_cast<int>(I2cBits.size()); ++k) s.trigserialbit(k) = I2cBits[k];
      showFieldRows();
      // Whichever box's handler runs last, the radix ends at 1: Check1 ticked and Check2 cleared
      // both store it.
      Check1->setValue(1);
      Check2->setValue(0);
      Check4->setValue(1);
      Check3->setValue(0);
      break;
    }
    default:
      break;
  }
  Label11->setVisible(mode >= 2);
}

// The two pairs of check boxes act as option pairs: ticking or clearing one
// sets its partner to the opposite.
void trig::Check1_Click() {
  // If the partner's handler runs in turn, it asks this box for the value it already has, so the
  // pair settles.
  Check2->setValue(ticked(*Check1) ? 0 : 1);
  shared().SerialRadix = ticked(*Check1) ? 1 : 2;
}

void trig::Check2_Click() {
  Check1->setValue(ticked(*Check2) ? 0 : 1);
  shared().SerialRadix = ticked(*Check2) ? 2 : 1;
}

void trig::Check3_Click() {
  Check4->setValue(ticked(*Check3) ? 0 : 1);
  shared().SerialMsbFirst = ticked(*Check3) ? 0 : 1;
}

void trig::Check4_Click() {
  Check3->setValue(ticked(*Check4) ? 0 : 1);
  shared().SerialMsbFirst = ticked(*Check4) ? 1 : 0;
}

void trig::Text4_Change(int i) {
  ProgramState& s = shared();
  s.trigserialtext(firstField(s) + i) = Text4(i).Text();
}

void trig::Combo9_Click(int i) {
  ProgramState& s = shared();
  storeChoice(Combo9(i), s.trigserialbit(firstField(s) + i));
}

void trig::Combo10_Click() { storeChoice(*Combo10, shared().pserialTrigrate); }

void trig::Combo11_Click() { storeChoice(*Combo11, shared().pmodeTrigrate); }

void trig::Text5_Change() {
  ProgramState& s = shared();
  const double width = forms::Val(Text5->Text());
  // Only the upper limit is applied while typing. A width below 50 in unit 0 stays as typed until
  // the generator raises it.
  if (width >= MaxTriggerCount) {
    s.trigpulseno = MaxTriggerCount;
    Text5->setText(forms::NumText(MaxTriggerCount));
  } else {
    s.trigpulseno = width;
  }
}

void trig::VScroll3_Change() {
  const int level = VScroll3->Value();
  shared().triggroupword = level;
  Go->setCaption(QStringLiteral("Go to level") + forms::Str(level));
  // The generator numbers its words from the start level as well, so the word editor moves to the
  // first word it will fill.
  Combo1->setListIndex(level);
}

void trig::VScroll4_Change() {
  ProgramState& s = shared();
  // Stored before the rows are refilled, since Text4_Change and Combo9_Click add their row to this
  // number to find the field.
  s.trigserialword = VScroll4->Value();
  Label9->setCaption(forms::NumText(s.trigserialword));
  showFieldRows();
}

void trig::Go_Click() {
  ProgramState& s = shared();
  // The unit shown now, not the one stored last.
  const int unit = Combo10->ListIndex() >= 0 ? Combo10->ListIndex() : s.pserialTrigrate;
  const SerialOutcome outcome = GenerateSerialTrigger(s, unit);
  // A refusal comes before any table is written. The message is empty when the mode is above 6,
  // and then nothing is shown.
  if (!outcome.written) {
    if (!outcome.message.isEmpty()) forms::MsgBox(outcome.message, forms::vbOKOnly | forms::vbExclamation);
    return;
  }
  if (outcome.widthRaised) Text5->setText(forms::NumText(s.trigpulseno));
  // In mode 1 with a longer or shorter comparison the generator clears the texts of all fields but
  // field 0, so the rows are read again.
  if (outcome.textsEmptied) {
    for (int i = 0; i < SerialRows; ++i) Text4(i).setText(s.trigserialtext(firstField(s) + i));
  }
  ShowSelectedWordBytes();
  // False leaves the AND/OR lists alone, as the generator does not write those entries.
  ShowLevels(false);
}

void trig::Command5_Click() {
  ProgramState& s = shared();
  ClearTriggerTables(s);
  Option3(0).setValue(true);
  ShowSelectedWordBytes();
  Option5_Click(1);
  ShowLevels(false);
}
