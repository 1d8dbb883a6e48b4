// The row controls of the timing windows: beside the k-th drawn row stand
// name box Text1(k) and the level labels LabelV1(k), LabelV2(k) and
// LabelTrig(k), with the row's name, tool tip, colour and height.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

// The level labels stand this far apart, right of the name box.
constexpr int LevelPitch = 10;

QString toolTipFor(const display::ShownRow& row) {
  return row.isGroup() ? "Group" + forms::Str(int(row.code)) + " name"
                       : "Edit channel D" + forms::Str(row.channel()) + " name";
}

void layOut(ProgramState& s, form1& window, int w) {
  const std::vector<display::ShownRow> rows = display::shownRows(s, window, w);
  const double pictureTop = window.Picture1->Top();
  s.RowTop = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const display::ShownRow& row = rows[k];
    const int slot = int(k);
    const double top = pictureTop + s.RowTop;
    const int height = display::rowHeight(s.TrackHeight(w, row.row));
    forms::TextBox& name = window.Text1(slot);
    name.setText(s.ChName(w, row.row));
    name.setToolTipText(toolTipFor(row));
    name.setForeColor(s.Scolor(ScolorRole::FirstRow + row.row));
    name.Move(name.Left(), top, name.Width(), height);
    const double left = name.Width();
    int offset = 0;
    for (forms::Label* level : {&window.LabelV1(slot), &window.LabelV2(slot), &window.LabelTrig(slot)}) {
      level->Move(left + offset, top, level->Width(), height);
      offset += LevelPitch;
    }
    s.RowTop += height;
  }
  for (int k = 0; k < form1::Rows; ++k) {
    const bool used = k < int(rows.size());
    window.Text1(k).setVisible(used);
    window.LabelV1(k).setVisible(used);
    window.LabelV2(k).setVisible(used);
    window.LabelTrig(k).setVisible(used);
  }
}

}  // namespace

void LayoutChannelLabels() {
  ProgramState& s = shared();
  s.Updating = 33;  // writing the name boxes must not store their names again
  const Qvd83& main = forms::Instance<Qvd83>::get();
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1* window = s.TimingWin(w);
    if (!window || !main.munTiming(w).Checked()) continue;
    // The 280 controls reach the screen in one repaint.
    QWidget* area = window->host();
    const bool updating = area->updatesEnabled();
    area->setUpdatesEnabled(false);
    layOut(s, *window, w);
    area->setUpdatesEnabled(updating);
  }
  s.Updating = 0;
}
