/*
 * Sizes the window around a miniature page, then draws that page from the picture frmPrint holds.
 * Form_Load sets the sizes first, places the title box and buttons from them, and calls Preview
 * last because it measures the page box. The two buttons only pass on: one to frmPrint's print
 * handler, the other to unloading.
 */
#include "output/frmprintpreview.h"

#include "output/frmprint.h"
#include "shell/qvd83.h"

frmPrintPreview::frmPrintPreview() : Form("frmPrintPreview") {
  setCaption("Preview");
  Text1->setFontName("MS Sans Serif");
  Text1->setFontSize(18);
  Text1->Move(0, 0, 2600, 495);  // up to the buttons
  Command1->Move(0, 0, 800, 375);
  cmdExit->Move(0, 0, 800, 375);
  Load = [this] { Form_Load(); };
  Command1->Click = [this] { Command1_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

void frmPrintPreview::Form_Load() {
  const double s = TwipsPerMm;
  Text1->setText(forms::Instance<Qvd83>::get().Caption());
  // The page box becomes 4455 by 3150 twips, and with a title box 495 high the window is 3150 +
  // 1000 + 495 = 4645 high. That puts the title box at 4645 - 495 - 500 = 3650.
  picPreview->setWidth(s * PageWidthMm);
  picPreview->setHeight(s * PageHeightMm);
  setHeight(picPreview->Height() + 1000 + Text1->Height());
  setWidth(picPreview->Width() + 500);
  picPreview->Move(250, 250);
  Text1->Move(0, Height() - Text1->Height() - 500);
  const double buttonsY = Height() - Text1->Height() - 400;
  Command1->Move(Width() / 2 + 250, buttonsY);
  cmdExit->Move(Width() / 2 + 1100, buttonsY);
  Preview();
}

void frmPrintPreview::Preview() {
  const double s = TwipsPerMm;
  const double m = MarginMm;
  const auto px = [](double twips) { return twips / forms::TwipsPerPixel; };  // the picture box draws in pixels
  const double width = picPreview->Width();
  const double height = picPreview->Height();

  // The page frame, both corners included (a line leaves out its end point).
  const double left = px(s * m), top = px(s * m), right = px(width - s * m), bottom = px(height - s * m);
  picPreview->Line(left, top, right + 1, top);
  picPreview->Line(left, bottom, right + 1, bottom);
  picPreview->Line(left, top, left, bottom + 1);
  picPreview->Line(right, top, right, bottom + 1);

  const forms::PictureBox& holder = *forms::Instance<frmPrint>::get().Picture1;
  const double pictureWidth = holder.Width();
  const double pictureHeight = holder.Height();
  // A zero width would make the ratio below divide by zero.
  if (holder.Picture().isNull() || pictureWidth <= 0) return;
  // 4455 - 15 * 40 = 3855 twips, or 257 pixels; a picture 7710 twips wide is drawn at half size.
  const double available = width - s * (m + 10 + m + 10);
  const double ratio = available / pictureWidth;
  picPreview->PaintPicture(holder.Picture(), px(s * (m + 10)), px(s * (m + 10)), px(available),
                           px(pictureHeight * ratio));
}

void frmPrintPreview::Command1_Click() { forms::Instance<frmPrint>::get().CmdPrint_Click(); }

void frmPrintPreview::cmdExit_Click() { forms::Unload(*this); }
