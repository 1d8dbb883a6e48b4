#pragma once
// The colour dialog "Color Setup": a colour per display role of the timing
// windows (the role options ColorSys, indexed by their role in Scolor) picked
// from a palette of 48 user colours (the buttons CommandColor, one colour
// each as their back colour). Background roles show their colour as back
// colour, the others as text colour on the timing background.

#include "forms/forms.h"

#include <vector>

class Color : public forms::Form {
 public:
  Color();

  // The role indexes of ColorSys: 0, 1, 2, 5, 6 to 75 (display rows 0 to 69)
  // and 542, in the order the dialog lists them.
  static const std::vector<int>& Roles();
  static constexpr int PaletteSize = 48;

  // Fills the dialog from Scolor and UserColor; run before it is shown.
  void ColorInitial();
  // Stores the dialog's colours into UserColor and Scolor, applies them,
  // closes the dialog and redraws.
  void ColorOk_Click();
  // Picks palette colour `index` for the selected role or, with "Edit user
  // color" ticked, lets the user change that palette colour first.
  void CommandColor_Click(int index);

  forms::ControlArray<forms::OptionButton> ColorSys{"ColorSys"};
  forms::ControlArray<forms::CommandButton> CommandColor{"CommandColor"};
  forms::CheckBox* Check = new forms::CheckBox(*this, "Check", "Edit user color");
  forms::CommandButton* ColorOk = new forms::CommandButton(*this, "ColorOk", "OK");
};
