#pragma once
// The model selection dialog, shown once per start-up after board detection:
// the memory of the computer, the hosting of the timing windows (inside the
// main window or free), whether more than two capture records may be used,
// and in demo mode the model to simulate (board class, trigger levels, one or
// two boards). Each option stores its choice at once; OK also captions the
// main window with the model's name. OK and closing the dialog both set
// FormDone to "OK"; the start-up then reads Check2 and unloads the dialog.

#include "forms/forms.h"

class MDI_SDI : public forms::Form {
 public:
  MDI_SDI();

  void Option1_Click(int index);
  void Option2_Click(int index);
  void Command1_Click();
  void Form_Unload(int& cancel);

  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "OK");
  // Models: 250 MHz with 256 K, 500 MHz with 1 Mega, 1 GHz with 4 Mega.
  forms::ControlArray<forms::OptionButton> Option1{"Option1"};
  forms::Frame* Frame1 = new forms::Frame(*this, "Frame1", "Trigger Level");
  forms::ControlArray<forms::OptionButton> Option2{"Option2"};  // in Frame1: 512, 8, 2 levels
  forms::Frame* Frame3 = new forms::Frame(*this, "Frame3", "Expand to 64 channels");
  forms::ControlArray<forms::OptionButton> Option4{"Option4"};  // in Frame3: one board (LVDS), two boards
  forms::Frame* Frame2 = new forms::Frame(*this, "Frame2", "Monitor number");
  forms::ControlArray<forms::OptionButton> Option3{"Option3"};  // in Frame2: child windows, free windows
  forms::Label* Label1 = new forms::Label(*this, "Label1");     // total memory
  forms::Label* Label4 = new forms::Label(*this, "Label4");     // available memory
  forms::Label* Label2 = new forms::Label(*this, "Label2");
  forms::Label* Label3 = new forms::Label(*this, "Label3");        // what the record choice means
  forms::CheckBox* Check2 = new forms::CheckBox(*this, "Check2");  // allow more than two records

 private:
  // Where the timing windows go, from the monitor option.
  void storeMonitorMode();
};
