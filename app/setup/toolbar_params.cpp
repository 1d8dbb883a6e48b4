// The main window's toolbar parameter boxes and their scroll bars. They
// mirror the parameter window's rows: a bar sets the row's control, whose
// own handling may set the bar back; a scroll bar raises its change only
// when its value really changes, which ends the echo after one exchange.

#include "display/display.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

Form2& parameterWindow() { return forms::Instance<Form2>::get(); }

}  // namespace

void Qvd83::connectParameterHandlers() {
  for (forms::TextBox* box : {Text1, Text3, Text4, Text5, Text7}) box->Click = [this] { ValueBox_Click(); };
  VScroll1->Change = [this] { VScroll1_Change(); };
  VScroll3->Change = [this] { VScroll3_Change(); };
  VScroll4->Change = [this] { VScroll4_Change(); };
  VScroll5->Change = [this] { VScroll5_Change(); };
  VScroll6->Change = [this] { VScroll6_Change(); };
  Text6.Change = [this](int index) { Text6_Change(index); };
}

void Qvd83::ValueBox_Click() {
  if (Parameter_window->Checked()) return;
  Parameter_window->setChecked(true);
  Parameter_window1(1);
}

void Qvd83::VScroll1_Change() {
  ProgramState& s = shared();
  s.ParamChanged = 1;
  s.v_tshd(0) = static_cast<std::uint8_t>(VScroll1->Value());
  parameterWindow().VScroll2(0).setValue(s.v_tshd(0));
  ShowThresholdVolts(0);
  RedrawTimings();
}

// The capture mode does not interrupt an acquisition that waits for its trigger.
void Qvd83::VScroll3_Change() {
  Form2& form2 = parameterWindow();
  SelectListed(*form2.Combo4, VScroll3->Value());
  if (form2.Combo4->ListIndex() < 0) return;
  shared().Capture = static_cast<std::uint8_t>(form2.Combo4->ListIndex());
  ShowTriggerMode();
}

void Qvd83::VScroll4_Change() {
  const RedrawBatch batch;
  SelectListed(parameterWindow().Combo3(0), VScroll4->Value());
  shared().ParamChanged = 1;
  ApplyMemoryDepth();
}

void Qvd83::VScroll5_Change() {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  s.Updating = 33;
  s.ParamChanged = 1;
  if (IsFullClass(s.MemCode)) VScroll5->setValue(LimitedRateIndex(VScroll5->Value()));
  SelectListed(parameterWindow().Combo1(2), VScroll5->Value());
  ApplySampleRate();
  s.Updating = 0;
}

void Qvd83::VScroll6_Change() {
  ProgramState& s = shared();
  s.TrigAndOr(0) = VScroll6->Value();
  SelectListed(*parameterWindow().Combo5, s.TrigAndOr(0));
  s.ParamChanged = 1;
  Text7->setText(VScroll6->Value() == 0 ? QStringLiteral("AND") : QStringLiteral("OR"));
}

void Qvd83::Text6_Change(int) {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  s.Updating = 33;
  s.ParamChanged = 1;
  // The older board has three bytes; what it is shown it also stores.
  const int bytes = IsFullClass(s.MemCode) ? 4 : 3;
  Form2& form2 = parameterWindow();
  for (int i = 0; i < bytes; ++i) {
    form2.Text2(i).setText(Text6(i).Text());
    s.TrigWord(i) = Text6(i).Text();
  }
  BuildTrigWordMasks();
  s.Updating = 0;
}
