#pragma once
// The print preview "Preview": the picture held by the print window on a
// drawn A4 page in landscape, an editable title line, "Print" and "Exit(&X)".
//
// The page is 297 by 210 mm at 15 twips (one pixel) per millimetre; the
// frame lies 10 mm inside its edges, the picture 20 mm, filling the width
// between (257 mm) with its height by its aspect, cut at the page's lower
// edge. The page is drawn once, when the window loads: while it stays open a
// new capture changes what "Print" prints, not the page shown. Loading also
// puts the main window's caption into the title box. "Print" prints the held
// picture under the title box's text; "Exit(&X)" unloads the window.

#include "forms/forms.h"

class frmPrintPreview : public forms::Form {
 public:
  static constexpr double TwipsPerMm = 15;
  static constexpr double PageWidthMm = 297;  // A4 in landscape
  static constexpr double PageHeightMm = 210;
  static constexpr double MarginMm = 10;

  frmPrintPreview();

  void Form_Load();
  void Preview();
  void Command1_Click();
  void cmdExit_Click();

  forms::PictureBox* picPreview = new forms::PictureBox(*this, "picPreview");
  forms::TextBox* Text1 = new forms::TextBox(*this, "Text1");
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "Print");
  forms::CommandButton* cmdExit = new forms::CommandButton(*this, "cmdExit", "Exit(&X)");
};
