// Putting the stored view settings into the windows and lists after the
// shared state has been replaced wholesale (a settings file, the auto-set,
// opening the parameter window). Which handlers run as a side effect is
// decided by Updating at each step: the parameter window's lists and sliders
// react to the thresholds, clock, delay, capture mode, memory and rate as to
// a user's choice; the channel mode, LVDS and AND/OR lists are set quietly.
// A stored value outside its list leaves the list as it is.

#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

// The lowest V1 and V2 positions.
constexpr std::int32_t FirstLevelPosition = 3;

void showStoredView(ProgramState& s, form1& window, int w) {
  for (int kind : {CursorKind::V1, CursorKind::V2}) {
    std::int32_t& position = s.CursorPos(w, kind);
    if (position < FirstLevelPosition) position = FirstLevelPosition;
  }
  ShowStoredPositions(window, w);

  const std::int32_t current = s.CurWin;
  s.CurWin = w;
  const int zoom = window.Combo2->ListIndex();
  const float factor = zoom < 0 ? 0.f : window.Combo2->ItemData(zoom) / 1000.f;
  s.ZoomFactor(w) = factor == 0.f ? 1.f : factor;
  s.CurWin = current;
}

// The clock-source list's entry of a ClockSource code; nothing for a code
// that has none.
int clockEntry(std::uint8_t code) {
  switch (code) {
    case 0:
    case 1:
    case 2: return code;
    case 6: return 3;
    case 8: return 4;
    default: return -1;
  }
}

void selectIfNone(forms::ComboBox& list, int entry) {
  if (list.ListIndex() < 0) SelectListed(list, entry);
}

}  // namespace

void ApplyViewSetting() {
  ProgramState& s = shared();
  const RedrawBatch batch;
  Qvd83& main = forms::Instance<Qvd83>::get();
  Form2& form2 = forms::Instance<Form2>::get();
  main.mnuAutoSaveSetting->setChecked(s.AutoSavesetting != 0);

  for (int w = 0; w <= s.MaxRec; ++w) {
    s.Updating = 33;
    if (form1* window = s.TimingWin(w)) showStoredView(s, *window, w);
  }

  s.Updating = 33;
  for (int j = 0; j < 4; ++j) {
    form2.Text2(j).setText(main.Text6(j).Text());
    s.TrigWord(j) = main.Text6(j).Text();
  }
  SelectListed(form2.Combo1(2), s.RateIdx);
  ApplyColors();
  LayoutChannelLabels();

  // Updating is 0 here: the parameter window's handlers take these as choices.
  form2.VScroll2(0).setValue(s.v_tshd(0));
  form2.VScroll2(1).setValue(s.v_tshd(1));
  SelectListed(*form2.Combo2, clockEntry(s.ClockSource));
  SelectListed(*form2.Combo6, s.TrigDelayOn);
  SelectListed(*form2.Combo4, s.Capture);
  SelectListed(form2.Combo3(0), s.Depth);

  LimitChannelMode();
  s.Updating = 33;
  SelectListed(*form2.Combo7, s.LAPorts(LAPortsIndex::chmode));
  SelectListed(*form2.Combo8, s.LVDSMODE);
  SelectListed(*form2.Combo5, s.TrigAndOr(0));
  s.Updating = 0;

  ShowCursorTimes();
  SetTimingMenuCaptions();
  RedrawTimings();

  // Each rate list that has nothing selected gets its default; the rate row runs.
  selectIfNone(form2.Combo1(0), 2);
  selectIfNone(form2.Combo1(1), 3);
  selectIfNone(form2.Combo1(2), 3);
}
