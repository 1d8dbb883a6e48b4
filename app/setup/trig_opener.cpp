// "Tr&igger": opens the trigger window filled from the trigger tables. Its
// own list handlers run while it is filled (Updating is not set), storing
// the values they are given back into the tables.
#include "display/display.h"
#include "setup/trig.h"
#include "setup/trig_tables.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <algorithm>

namespace {

constexpr int QualifierCounts = 255;

}  // namespace

void Qvd83::mnutrigger_Click() {
  ProgramState& s = shared();
  trig& window = forms::Instance<trig>::get();
  s.Triglevelcount = std::clamp(s.Triglevelcount, 0, TriggerLevels - trig::LevelRows);
  window.VScroll2->setValue(s.Triglevelcount);

  // The qualifier's counts in samples: four per entry at rate code 1, two at
  // rate code 3.
  const int step = s.RateCode == 1 ? 4 : s.RateCode == 3 ? 2 : 1;
  window.Combo3->Clear();
  for (int k = 1; k <= QualifierCounts; ++k) window.Combo3->AddItem(forms::NumText(k * step));
  window.Label8->setVisible(false);
  window.Label8->setCaption(FormatTime(step * (window.Combo3->ListIndex() + 1)));
  for (int j = 0; j < 4; ++j) window.Label6(j).setVisible(false);

  // Only the bytes the model and channel mode have get a box.
  for (int j = 0; j < trig::ByteBoxes; ++j) window.Text2(j).setVisible(false);
  for (int j = 0; j < 4; ++j) window.Text2(j).setVisible(s.ChEnable(8 * j) == 1);
  window.ShowSelectedWordBytes();
  window.Combo1->setListIndex(s.SelWord);

  window.ShowLevels(true);
  for (int r = 0; r < trig::LevelRows; ++r) {
    window.ShowLevelKind(r, s.TrigMode(s.Triglevelcount + r));
    window.Combo6(r).setLeft(window.Combo8(r).Left());
  }

  SetFormPos(window, 100, 120, TopMostOn);
  window.Show();
  window.setWindowState(forms::vbNormal);
  window.setHeight(trig::OpenHeight);
}
