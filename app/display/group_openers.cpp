// Openers of Group Setup, the search dialog and the channel window. Each
// fills its window from the shared tables, places it at a fixed screen
// position above the other windows and shows it modeless.
#include "display/form1.h"
#include "display/group_setup.h"
#include "display/search_dialog.h"
#include "setup/channel.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

namespace {

constexpr int DialogX = 100;
constexpr int DialogY = 120;

}  // namespace

// Group Setup is rebuilt from its design at every opening, then filled with
// Updating at 33, so that its guarded handlers ignore the filling.
void Qvd83::munsTATE_Click() {
  ProgramState& s = shared();
  forms::Instance<state>::unload();
  state& dialog = forms::Instance<state>::get();
  s.Updating = 33;
  dialog.Combo5->setListIndex(0);
  // A group number from a settings file is kept to a group the selector has.
  dialog.VScroll2->setValue(s.StateCur(0));
  const int g = s.StateCur(0) = dialog.VScroll2->Value();
  dialog.Label9->setCaption(QString::number(g));
  s.UserCode = dialog.VScroll1->Value();
  for (int b = 0; b < state::Bits; ++b) {
    for (int ch = 0; ch <= s.MaxCh; ++ch) dialog.Combo4(b).setList(ch, s.ChNameList(ch));
  }
  SetFormPos(dialog, DialogX, DialogY, TopMostOn);
  dialog.Show();

  // The name box acts also under the guard: it renames the group rows, and
  // the row labels it rebuilds leave Updating at 0.
  dialog.Text1(0).setText(s.StateName(g));
  s.Updating = 33;
  dialog.ShowGroupLists(g);
  dialog.ShowCode(dialog.VScroll1->Value(), dialog.Combo5->ListIndex());
  s.Updating = 0;
}

// Above the traces at the right edge of a timing window of the design size.
void Qvd83::mnuSearch_Click() {
  ProgramState& s = shared();
  frmSearch& dialog = forms::Instance<frmSearch>::get();
  const form1& design = forms::Instance<form1>::get();
  const double x = design.ScaleWidth() - dialog.ScaleWidth();
  const double y = design.Picture1->Top() + 80;
  forms::Instance<form1>::unload();
  SetFormPos(dialog, forms::CLng(x), forms::CLng(y), TopMostOn);
  dialog.Show();
  const bool twoBoards = hasTwoBoards(s);
  dialog.TextSearch(1).setVisible(twoBoards);
  dialog.lbQualify(0).setVisible(twoBoards);
  dialog.OptData(0).setValue(true);
  dialog.TextSearch(0).setText(s.SearchWord(0));
}

void Qvd83::munsTATETIMING_Click() {
  channel& window = forms::Instance<channel>::get();
  window.LoadView();
  SetFormPos(window, DialogX, DialogY, TopMostOn);
  window.Show();
}
