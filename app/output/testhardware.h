#pragma once
// The service window "Hardware debug for exclusive agent only", shown only by
// Qvd83::ShowHardwareTest (no menu opens it). A test choice counts only while
// the access code is typed into Text1; the RAM tests set ParamChanged, which
// ends an acquisition run that waits for its trigger. The window keeps the
// typed text and both choices between openings, for the program's life.
//
// The access code is the setting "Service/AccessCode" of the file
// "o7090.conf" in the settings folder, "61587046" when it is not set; it is
// never shown, written or logged.

#include "forms/forms.h"

#include <QString>

#include <cstdint>

// The service access code in force.
QString ServiceAccessCode();

class testhardware : public forms::Form {
 public:
  // What the window keeps between openings.
  struct Kept {
    QString text;
    int test = 0;     // Combo1's index
    int amplify = 0;  // Combo2's index
    std::uint8_t testByte = 0;     // the chosen test, for the service
    std::uint8_t amplifyByte = 0;  // 0 "Amplify not adjust", else 1
  };
  static Kept& kept();

  testhardware();

  void Text1_Change();
  void Combo1_Click();
  void Combo2_Click();

  forms::Label* Label1 = new forms::Label(*this, "Label1", "Pass word");
  forms::TextBox* Text1 = new forms::TextBox(*this, "Text1");
  forms::ComboBox* Combo1 = new forms::ComboBox(*this, "Combo1", forms::ComboBox::DropDownList);
  forms::ComboBox* Combo2 = new forms::ComboBox(*this, "Combo2", forms::ComboBox::DropDownList);
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "OK");
  forms::Label* Label2 = new forms::Label(*this, "Label2", "Comment1");
  forms::Label* Label3 = new forms::Label(*this, "Label3", "comment2");
};
