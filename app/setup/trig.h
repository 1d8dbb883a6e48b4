#pragma once
// The trigger window "trigger": the level table, eight rows that show eight
// consecutive trigger levels from the level scroll bar's value, and the
// "Update" button that commits the window. Row i's controls are the members
// i of the arrays below, left to right: Label10 (level), Combo15 (AND/OR),
// Combo5 (Event/Delay), Combo8 (Enter/Exit), Combo2 (word: "  -", "Word0"
// ...), Text3 (count), Label1, Combo7 (else choice) and Combo6 (delay unit,
// placed on the row's word list by the start-up).

#include "forms/forms.h"

class trig : public forms::Form {
 public:
  static constexpr int LevelRows = 8;
  static constexpr int WordCount = 512;

  trig();

  forms::ControlArray<forms::Label> Label10{"Label10"};
  forms::ControlArray<forms::ComboBox> Combo15{"Combo15"};
  forms::ControlArray<forms::ComboBox> Combo5{"Combo5"};
  forms::ControlArray<forms::ComboBox> Combo8{"Combo8"};
  forms::ControlArray<forms::ComboBox> Combo2{"Combo2"};
  forms::ControlArray<forms::TextBox> Text3{"Text3"};
  forms::ControlArray<forms::Label> Label1{"Label1"};
  forms::ControlArray<forms::ComboBox> Combo7{"Combo7"};
  forms::ControlArray<forms::ComboBox> Combo6{"Combo6"};
  // The first level shown, 0 to 504.
  forms::ScrollBar* VScroll2 = new forms::ScrollBar(*this, "VScroll2", Qt::Vertical);
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "Update");
  forms::CommandButton* Command4 = new forms::CommandButton(*this, "Command4", "Group edit");
};
