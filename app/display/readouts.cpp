// The cursor read-outs of the timing windows: time, sample count or
// frequency between two positions, as the View menu's "S&amples or time"
// items choose.

#include "display/display.h"
#include "display/form1.h"
#include "display/value_texts.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// In trigger-delay mode the trigger lies this many samples before the
// position the delay bar's maximum stands for.
constexpr int DelayReference = 256;

}  // namespace

void ShowCursorTimes() {
  ProgramState& s = shared();
  const std::int32_t current = s.CurWin;
  const std::int32_t last = s.MaxRec;
  for (s.CurWin = 0; s.CurWin <= last; ++s.CurWin) {
    form1* window = s.TimingWin(s.CurWin);
    if (!window) continue;
    const std::int32_t a = s.CursorPos(s.CurWin, CursorKind::A);
    const std::int32_t b = s.CursorPos(s.CurWin, CursorKind::B);
    // The trigger, or in trigger-delay mode the trigger point the window's
    // delay bar gives, counted from the first sample of the record.
    const std::int32_t t =
        s.TrigDelayOn == 0
            ? s.CursorPos(s.CurWin, CursorKind::T)
            : s.CursorPos(s.CurWin, CursorKind::TrigDelay) - window->HScroll7->Max() - DelayReference;
    ShowTimeDelta(a, b, *window->Label17);
    ShowTimeDelta(a, t, *window->Label18);
    ShowTimeDelta(b, t, *window->Label19);
  }
  s.CurWin = current;
}

// Each ticked form overwrites the one before: frequency wins over samples,
// samples over time. A time too long for its bands leaves the caption.
void ShowTimeDelta(std::int32_t from, std::int32_t to, forms::Label& label) {
  using display::ReadoutForm;
  shared().RefValue = 1000;
  const Qvd83& main = forms::Instance<Qvd83>::get();
  const std::array<std::pair<const forms::MenuItem*, ReadoutForm>, 3> choices{{{main.displaytime, ReadoutForm::Time},
                                                                             {main.displaysample, ReadoutForm::Samples},
                                                                             {main.displayFrequency, ReadoutForm::Frequency}}};
  for (const auto& [item, form] : choices) {
    if (!item->Checked()) continue;
    if (const std::optional<QString> text = display::TimeDeltaText(from, to, form)) label.setCaption(*text);
  }
}

QString FormatTime(double samples) { return display::FormatTime(samples); }
