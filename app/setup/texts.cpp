// The threshold and trigger-mode texts of the parameter window and the toolbar.

#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Threshold positions: 76 is 0 V, each step 25 mV, positions above 76 negative.
constexpr int ZeroVolt = 76;
constexpr int MillivoltsPerStep = 25;
constexpr int HighestPosition = 159;

QString voltageText(int position) {
  const QString sign = position > ZeroVolt ? QStringLiteral("-0") : QStringLiteral("0");
  const int millivolts = std::abs(position - ZeroVolt) * MillivoltsPerStep;
  if (millivolts < 999.9) return sign + forms::Format(millivolts, "###.##") + QStringLiteral("mV");
  return sign + forms::Format(millivolts / 1000.0, "###.##") + QStringLiteral("V");
}

}  // namespace

void ShowThresholdSliders() {
  ProgramState& s = shared();
  Form2& form2 = forms::Instance<Form2>::get();
  for (int i = 0; i < 2; ++i) {
    // A stored value the slider cannot take is brought into its range, so
    // that what the driver gets is what the slider shows.
    s.v_tshd(i) = static_cast<std::uint8_t>(std::min<int>(s.v_tshd(i), HighestPosition));
    form2.VScroll2(i).setValue(s.v_tshd(i));
  }
}

void ShowThresholdVolts(int index) {
  Form2& form2 = forms::Instance<Form2>::get();
  const QString text = voltageText(form2.VScroll2(index).Value());
  form2.Label1(index).setCaption(text);
  if (index == 0) forms::Instance<Qvd83>::get().Text1->setText(text);
}

void ShowTriggerMode() {
  static constexpr const char* Modes[] = {"Single", "Normal", "Auto"};
  const std::uint8_t capture = shared().Capture;
  if (capture < 3) forms::Instance<Qvd83>::get().Text3->setText(QString::fromLatin1(Modes[capture]));
}
