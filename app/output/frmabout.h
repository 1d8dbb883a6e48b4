#pragma once
// The about box "About la7090" (the model's name in its caption once a model
// is set up): the program's icon, version and maker, and the maker's web
// address in Label8, which a click opens in the desktop's browser. "OK"
// unloads the box.

#include "forms/forms.h"

class frmAbout : public forms::Form {
 public:
  frmAbout();

  void cmdOk_Click();
  void Label8_Click();

  forms::PictureBox* picIcon = new forms::PictureBox(*this, "picIcon");
  forms::Label* Label1 = new forms::Label(*this, "Label1", "LA-7090 Logic Analyzer");
  forms::Label* Label2 = new forms::Label(*this, "Label2", "Version 05.13.2008.");
  forms::Label* Label3 = new forms::Label(*this, "Label3", "Made by Tarvin");
  forms::Label* Label4 = new forms::Label(*this, "Label4", "Sales and service: your Tarvin distributor");
  forms::Label* Label8 = new forms::Label(*this, "Label8");  // the maker's web address
  forms::ControlArray<forms::LineShape> Line1{"Line1"};
  forms::CommandButton* cmdOk = new forms::CommandButton(*this, "cmdOk", "OK");
};
