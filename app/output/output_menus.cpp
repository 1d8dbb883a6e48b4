// The main window's Print submenu, "P&rint Setup...", "Transfer data to
// &Excel", the Window menu's arrangements and "&About qvd...".

#include "output/frmabout.h"
#include "output/frmexcel.h"
#include "output/frmprint.h"
#include "output/frmprintpreview.h"
#include "shell/qvd83.h"
#include "shell/shell.h"

void Qvd83::connectOutputMenus() {
  // mnuPrintOut is a menu array with one handler, which gets the index of the chosen entry.
  mnuPrintOut.Click = [this](int i) { mnuPrintOut_Click(i); };
  fileprintsetup->Click = [this] { fileprintsetup_Click(); };
  mnuExcel->Click = [this] { mnuExcel_Click(); };
  windowCascade->Click = [this] { windowCascade_Click(); };
  windowTileHorizontal->Click = [this] { windowTileHorizontal_Click(); };
  windowTileVertical->Click = [this] { windowTileVertical_Click(); };
  windowArrangeIcons->Click = [this] { windowArrangeIcons_Click(); };
  Help_Topics->Click = [this] { Help_Topics_Click(); };
  About_qvd->Click = [this] { About_qvd_Click(); };
  Tarvinwebsite->Click = [this] { Tarvinwebsite_Click(); };
}

void Qvd83::mnuPrintOut_Click(int index) {
  // PrintOption ignores 1 as well, but without this return the preview would still open.
  if (index == 1) return;
  // Each step goes on whatever the one before it ran into.
  try {
    // The capture comes before Show: a preview that loads draws whatever the print window holds at
    // that moment, and a screen captured later could include the preview itself. If the timing
    // window was never created, the error is dropped and the picture held before is the one
    // previewed.
    forms::Instance<frmPrint>::get().PrintOption(index);
  } catch (const std::exception&) {
  }
  try {
    forms::Instance<frmPrintPreview>::get().Show();
  } catch (const std::exception&) {
  }
}

void Qvd83::fileprintsetup_Click() {
  try {
    CommonDialog1->ShowPrinter();
  } catch (const std::exception&) {
  }
}

void Qvd83::mnuExcel_Click() {
  frmExcel& dialog = forms::Instance<frmExcel>::get();
  SetFormPos(dialog, 400, 200, TopMostOn);
  dialog.Show(true);
}

void Qvd83::windowCascade_Click() { Arrange(forms::vbCascade); }
void Qvd83::windowTileHorizontal_Click() { Arrange(forms::vbTileHorizontal); }
void Qvd83::windowTileVertical_Click() { Arrange(forms::vbTileVertical); }
void Qvd83::windowArrangeIcons_Click() { Arrange(forms::vbArrangeIcons); }

void Qvd83::About_qvd_Click() {
  frmAbout& about = forms::Instance<frmAbout>::get();
  // The constructor sets a general caption, so the model's name is put in at each opening, before
  // the box is shown.
  ShowModelCaption(about);
  about.Show();
}
