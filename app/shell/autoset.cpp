// "Autoset": presets the acquisition for an automatic capture on the trigger
// input, then ends any running acquisition as "stop" does; it never starts a
// run. Nothing measures the trigger input, so the zero level, the scale code
// and the rate end at fixed presets.

#include "display/display.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>

namespace {

constexpr std::uint8_t TriggerInputs = 4;  // a TrigCh beyond them selects input 0
constexpr std::int32_t MidZeroLevel = 128;
constexpr std::uint8_t PresetScale = 3;
constexpr std::uint8_t PresetRateCode = 27;  // 200 samples per second
constexpr std::uint8_t PresetTriggerByte = 128;
constexpr std::uint8_t MagnifyOne = 5;  // zoom list entry "Magnify 1"
constexpr std::uint8_t CaptureAuto = 2;

bool hasFullRateList(std::uint8_t memCode) {
  return memCode == BoardClass::Mhz250 || memCode == BoardClass::Mhz500 || memCode == BoardClass::Ghz1;
}

// Shows the preset rate in the rate list the parameter window shows for the
// board, so that the list's own handling applies it: the full list's entry
// that maps to the preset code ("200Sa(5ms)"); the short list of the older
// board ends at 5 kHz, so it takes its slowest entry.
void selectPresetRate(const ProgramState& s, Form2& form2) {
  if (!hasFullRateList(s.MemCode)) {
    forms::ComboBox& shortList = form2.Combo1(0);
    shortList.setListIndex(shortList.ListCount() - 1);
    return;
  }
  forms::ComboBox& fullList = form2.Combo1(2);
  for (int i = 0; i < fullList.ListCount(); ++i) {
    if (s.RateMap(i) == PresetRateCode) {
      fullList.setListIndex(i);
      return;
    }
  }
}

}  // namespace

void Qvd83::Autoset0() {
  ProgramState& s = shared();
  Form2& form2 = forms::Instance<Form2>::get();
  form2.Combo6->setListIndex(0);  // no trigger delay
  s.TrigDelayOn = 0;
  const int input = s.TrigCh >= TriggerInputs ? 0 : s.TrigCh;
  s.ZeroOffset(input) = MidZeroLevel;
  s.Capture = CaptureAuto;
  const int memoryEntry = form2.Combo3(0).ListIndex();
  s.Zoom(s.CurWin) = MagnifyOne;  // the windows take it from ApplyViewSetting below
  s.TrigCh = static_cast<std::uint8_t>(input);
  s.TrigSlop(input) = 0;
  s.TrigWd1A = s.TrigWd2A = s.TrigWd3A = s.TrigWd4A = PresetTriggerByte;
  s.ScaleCode(input) = PresetScale;
  AutosetScaleStep(input);
  s.RateCode = PresetRateCode;
  selectPresetRate(s, form2);
  form2.Combo3(0).setListIndex(memoryEntry);
  ApplyMemoryDepth();
  ApplyViewSetting();
  forms::ToolbarButton& stop = Toolbar1->Buttons(2);
  stop.setValue(1);
  Toolbar1_ButtonClick(stop);
}

// Eleven steps that shrink from 55 down to 1 lower the zero level to its floor
// of 3; every step keeps the preset scale.
void Qvd83::AutosetScaleStep(int input) {
  ProgramState& s = shared();
  constexpr std::int32_t Floor = 3;
  std::int32_t step = 55;
  for (int counter = 10; counter >= 0; --counter) {
    s.ZeroOffset(input) = std::max(s.ZeroOffset(input) - step, Floor);
    s.ScaleCode(input) = PresetScale;
    step = std::max(step - counter, 1);
  }
}
