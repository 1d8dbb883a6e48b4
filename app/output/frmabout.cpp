/*
 * Lays out the about box at fixed twip positions and wires its two clicks: the button unloads the
 * form, and the address label hands its own caption over as the URL to open.
 */
#include "output/frmabout.h"

#include "shell/qvd83.h"

#include <QApplication>
#include <QStyle>
#include <QUrl>

frmAbout::frmAbout() : Form("frmAbout") {
  setCaption("About la7090");
  picIcon->Move(240, 240, 540, 540);
  picIcon->setAutoSize(true);
  picIcon->setPicture(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32).toImage());
  Label1->Move(1050, 240, 4000, 300);
  Label1->setFontBold(true);
  Label2->Move(1050, 600, 4000, 300);
  // Each line is horizontal since Y1 equals Y2: i = 0 gives 1020, between Label2 and Label3, and i
  // = 1 gives 1020 + 1080 = 2100, between Label4 and Label8.
  for (int i = 0; i < 2; ++i) {
    forms::LineShape& line = Line1.Load(*this, i);
    line.setX1(240);
    line.setX2(5200);
    line.setY1(1020 + 1080 * i);
    line.setY2(1020 + 1080 * i);
  }
  Label3->Move(1050, 1200, 4000, 300);
  Label4->Move(1050, 1560, 4000, 300);
  Label8->Move(1050, 2280, 4000, 300);
  Label8->setCaption(QString::fromLatin1(MakerWebAddress));
  Label8->setForeColor(forms::RGB(0, 0, 255));
  Label8->widget()->setCursor(Qt::PointingHandCursor);
  cmdOk->Move(4100, 2760, 1100, 400);
  Move(0, 0, 5600, 3700);

  cmdOk->Click = [this] { cmdOk_Click(); };
  Label8->Click = [this] { Label8_Click(); };
}

void frmAbout::cmdOk_Click() { forms::Unload(*this); }

void frmAbout::Label8_Click() { forms::dialogs().openUrl(QUrl(Label8->Caption())); }
