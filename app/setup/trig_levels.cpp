// The trigger window's level table and its commit step "Update".
//
// Row i shows level VScroll2 + i; each row list stores into that level at
// once. "Update" also stores the byte boxes, mirrors word 0 and the AND/OR of
// level 0 into the parameter window and the toolbar, enforces the board's
// level limit and rebuilds the word masks, so the next capture arms what the
// window shows.

#include "setup/form2.h"
#include "setup/setup.h"
#include "setup/trig.h"
#include "setup/trig_tables.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>

namespace {

constexpr int HighestFirstLevel = TriggerLevels - trig::LevelRows;

int levelOfRow(const trig& window, int row) { return window.VScroll2->Value() + row; }

// The first level the rows show, kept inside the table.
int firstShownLevel(ProgramState& s) {
  s.Triglevelcount = std::clamp(s.Triglevelcount, 0, HighestFirstLevel);
  return s.Triglevelcount;
}

}  // namespace

void trig::Combo15_Change(int i) { storeChoice(Combo15(i), shared().TrigAndOr(levelOfRow(*this, i))); }

void trig::Combo2_Click(int i) { storeChoice(Combo2(i), shared().trigseq(levelOfRow(*this, i))); }

void trig::Combo5_Change(int i) {
  const int index = Combo5(i).ListIndex();
  if (index < 0) return;
  ProgramState& s = shared();
  const int n = levelOfRow(*this, i);
  s.TrigMode(n) = index;
  ShowLevelKind(i, index);
  if (index == 1) {
    // A delay has no condition to fail.
    Combo7(i).setListIndex(0);
    s.TrigIf(n) = 0;
  }
}

void trig::ShowLevelKind(int row, int kind) {
  if (kind != 0 && kind != 1) return;
  const bool event = kind == 0;
  Combo6(row).setVisible(!event);
  Combo2(row).setVisible(event);
  Combo8(row).setVisible(event);
  Combo7(row).setVisible(event);
}

void trig::Combo6_Change(int i) { storeChoice(Combo6(i), shared().TrigRate(levelOfRow(*this, i))); }

void trig::Combo7_Change(int i) {
  const int index = Combo7(i).ListIndex();
  if (index < 0) return;
  ProgramState& s = shared();
  const int n = levelOfRow(*this, i);
  s.TrigIf(n) = index;
  forms::ComboBox& edge = Combo8(i);
  if (index == 1) {
    // A level that falls back to level 0 waits for one match only.
    Text3(i).setText("1");
    s.TrigNumber(n) = 1;
    edge.setList(0, "Match");
    edge.setList(1, "No Match");
  } else {
    edge.setList(0, "Enter");
    edge.setList(1, "Exit");
  }
}

void trig::Combo8_Click(int i) { storeChoice(Combo8(i), shared().TrigEdge(levelOfRow(*this, i))); }

void trig::Text3_Change(int i) { shared().TrigNumber(levelOfRow(*this, i)) = TriggerCount(Text3(i).Text()); }

void trig::VScroll2_Change() {
  ShowLevels(true);
  shared().Triglevelcount = VScroll2->Value();
}

void trig::ShowLevels(bool andOr) {
  const ProgramState& s = shared();
  for (int i = 0; i < LevelRows; ++i) {
    const int n = levelOfRow(*this, i);
    if (andOr) SelectListed(Combo15(i), s.TrigAndOr(n));
    SelectListed(Combo2(i), s.trigseq(n));
    SelectListed(Combo8(i), s.TrigEdge(n));
    Label10(i).setCaption(QStringLiteral("Level ") + forms::Str(n) + QStringLiteral("   IF"));
    SelectListed(Combo5(i), s.TrigMode(n));
    SelectListed(Combo6(i), s.TrigRate(n));
    SelectListed(Combo7(i), s.TrigIf(n));
    Text3(i).setText(forms::Str(s.TrigNumber(n)));
  }
}

void trig::Command1_Click() {
  ProgramState& s = shared();
  s.Updating = 33;
  const int first = firstShownLevel(s);
  for (int i = 0; i < LevelRows; ++i) {
    const int n = first + i;
    forms::TextBox& count = Text3(i);
    if (Combo7(i).ListIndex() == 1) {
      count.setText("1");
      s.TrigNumber(n) = 1;
    }
    storeChoice(Combo2(i), s.trigseq(n));
    if (s.TrigNumber(n) >= MaxTriggerCount) count.setText(forms::Str(MaxTriggerCount));
    // A text that counts less than once reads as once.
    if (forms::CLng(forms::Val(count.Text())) < 1) count.setText("1");
    count.setText(forms::Str(forms::Val(count.Text())));
    storeChoice(Combo15(i), s.TrigAndOr(n));
  }
  s.ParamChanged = 1;

  // The byte boxes into the word they show.
  storeChoice(*Combo1, s.SelWord);
  storeSelectedWordBytes();

  // Word 0 and the AND/OR of level 0 in the parameter window and the toolbar.
  Form2& form2 = forms::Instance<Form2>::get();
  Qvd83& main = forms::Instance<Qvd83>::get();
  for (int k = 0; k < 4; ++k) {
    form2.Text2(k).setText(s.TrigWord(k));
    main.Text6(k).setText(s.TrigWord(k));
  }
  main.VScroll6->setValue(s.TrigAndOr(0));
  SelectListed(*form2.Combo5, s.TrigAndOr(0));

  const std::uint8_t levelOption = s.LAPorts(LAPortsIndex::TrigLevelOpt);
  if (levelOption == 1 || levelOption == 2) {
    if (const std::optional<QString> message = CutUnsupportedLevels(s)) forms::MsgBox(*message, forms::vbOKOnly);
    ShowLevels(true);
  }
  BuildTrigWordMasks();
  s.Updating = 0;
}
