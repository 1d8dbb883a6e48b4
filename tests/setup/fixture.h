#pragma once
// Helpers of the set-up tests: a started program with a chosen model, every
// window shown, quiet control writes, and logs of the values a control's
// events carry.

#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/printers.h"
#include "support/startup.h"

#include <functional>
#include <vector>

namespace o7090::test {

// Demo mode on model 0 (250 MHz), 1 (500 MHz) or 2 (1 GHz), with one board or
// two; `tenRecords` gives MaxRec 9.
inline StartupOptions modelOptions(int model, bool twoBoards = false, bool tenRecords = false) {
  StartupOptions options;
  options.model.model = model;
  options.model.boards = twoBoards ? 1 : -1;
  options.model.moreRecords = tenRecords;
  options.memory = {tenRecords ? 2048u << 20 : 400u << 20, 0};
  return options;
}

inline Form2& parameterWindow() { return forms::Instance<Form2>::get(); }

// Runs `write` with Updating at 33, so that no guarded handler acts on it.
inline void quietly(const std::function<void()>& write) {
  ProgramState& s = shared();
  const std::uint8_t updating = s.Updating;
  s.Updating = 33;
  write();
  s.Updating = updating;
}

// Ticks the Timing-menu item of every window 0 to MaxRec that is not ticked.
inline void showEveryWindow(Qvd83& main) {
  for (int w = 0; w <= shared().MaxRec; ++w) {
    if (!main.munTiming(w).Checked()) main.munTiming_Click(w);
  }
}

// Records the value of a scroll bar at each of its Change events, then runs
// the handler it had; `redraw` adds a redraw to each, as the timing
// window's own bar handling ends in one.
class ChangeLog {
 public:
  void watch(forms::ScrollBar& bar, bool redraw = false) {
    auto previous = bar.Change;
    bar.Change = [this, &bar, previous, redraw] {
      values.push_back(bar.Value());
      if (previous) previous();
      if (redraw) RedrawTimings();
    };
  }
  std::vector<std::int32_t> values;
};

}  // namespace o7090::test
