/*
 * Prints one held picture with a title, in three layers. frmPrint captures the picture and chooses
 * between the printer and a PDF file; PrintPictureToFitPage works out the page in twips against
 * the PrintDevice interface; PrinterDevice turns twips into printer dots and draws through a
 * QPainter. A job starts with the first drawing call and ends with EndDoc, which the device's
 * destructor also calls. Orientation has to be set before anything is drawn, as it is ignored once
 * the painter exists.
 */
#include "output/frmprint.h"

#include "output/capture.h"
#include "output/frmprintpreview.h"
#include "display/form1.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

// ---- PrinterDevice -------------------------------------------------------------

PrinterDevice::PrinterDevice(QPrinter& printer) : printer_(printer) {}

PrinterDevice::~PrinterDevice() { EndDoc(); }

void PrinterDevice::setOrientation(QPageLayout::Orientation orientation) {
  if (!painter_) printer_.setPageOrientation(orientation);
}

double PrinterDevice::ScaleWidth() { return printer_.pageLayout().paintRect(QPageLayout::Inch).width() * 1440.0; }

double PrinterDevice::ScaleHeight() { return printer_.pageLayout().paintRect(QPageLayout::Inch).height() * 1440.0; }

void PrinterDevice::setFontSize(double points) { fontSize_ = points; }

// A twip is 1/1440 inch: 800 twips at 600 dots per inch are 333.3 dots.
double PrinterDevice::toDevice(double twips) const { return twips * printer_.resolution() / 1440.0; }

QPainter* PrinterDevice::painter() {
  // refused_ remembers a failed begin, so later calls for the same document return null at once
  // instead of trying again; EndDoc clears it.
  if (!painter_ && !refused_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
      painter_.reset();
      refused_ = true;
    }
  }
  return painter_.get();
}

void PrinterDevice::Print(const QString& text) {
  QPainter* p = painter();
  if (!p) return;
  QFont font = p->font();
  if (fontSize_ > 0) font.setPointSizeF(fontSize_);
  p->setFont(font);
  const QFontMetricsF metrics(font, &printer_);
  // drawText places the baseline, so the ascent is added to make y_ the top of the line.
  p->drawText(QPointF(toDevice(x_), toDevice(y_) + metrics.ascent()), text);
  x_ = 0;
  // The metrics are in printer dots and y_ is in twips, hence the conversion back.
  y_ += metrics.height() * 1440.0 / printer_.resolution();
}

void PrinterDevice::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  QPainter* p = painter();
  if (!p) return;
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  p->drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), picture);
}

void PrinterDevice::EndDoc() {
  if (painter_) painter_->end();
  painter_.reset();
  refused_ = false;
}

// ---- The page -------------------------------------------------------------------

namespace {

constexpr double TitlePoints = 18;
constexpr double TitleX = 10;
constexpr double TitleY = 200;
constexpr double PictureY = 800;

}  // namespace

void PrintPictureToFitPage(PrintDevice& Prn, const QImage& Pic, const QString& title) {
  const double picWidth = Pic.width();
  const double picHeight = Pic.height();
  Prn.setOrientation(picHeight >= picWidth ? QPageLayout::Portrait : QPageLayout::Landscape);
  if (picWidth <= 0 || picHeight <= 0) return;  // no picture: nothing to lay out
  const double picRatio = picWidth / picHeight;
  const double prnWidth = Prn.ScaleWidth();
  const double prnHeight = Prn.ScaleHeight() * 8 / 9;  // room for the title above
  const double prnRatio = prnWidth / prnHeight;
  double printWidth = 0;
  double printHeight = 0;
  // Both ratios are width over height, so the relatively wider picture is bound by the width. On
  // an area of 15000 by 8000 (1.875) a 1600 by 900 picture (1.778) is bound by the height: 8000
  // high and about 14222 wide.
  if (picRatio >= prnRatio) {
    printWidth = prnWidth;
    printHeight = prnWidth / picRatio;
  } else {
    printHeight = prnHeight;
    printWidth = prnHeight * picRatio;
  }
  Prn.setFontSize(TitlePoints);
  Prn.setCurrentX(TitleX);
  Prn.setCurrentY(TitleY);
  Prn.Print(title);
  Prn.PaintPicture(Pic, 0, PictureY, printWidth, printHeight);
}

// ---- frmPrint ----------------------------------------------------------------------

frmPrint::frmPrint() : Form("frmPrint") {
  Picture1->setAutoSize(true);
  Picture1->Move(0, 0, 0, 0);
}

void frmPrint::PrintOption(int Index) {
  if (Index == 0) {
    Picture1->setPicture(CaptureScreen());
  } else if (Index >= 2 && Index <= 11) {
    Picture1->setPicture(CaptureForm(shared().TimingWin(Index - 2)));
  }
}

void frmPrint::PrintTo(PrintDevice& device) {
  if (Picture1->Picture().isNull()) return;
  // The title is read at print time, so edits made in the preview count.
  const QString title = forms::Instance<frmPrintPreview>::get().Text1->Text();
  PrintPictureToFitPage(device, Picture1->Picture(), title);
  device.EndDoc();
}

void frmPrint::CmdPrint_Click() {
  if (Picture1->Picture().isNull()) return;
  QPrinter& printer = forms::printer();
  // No printer installed: the page goes into a PDF file of the user's choice.
  const bool askFile = printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  if (askFile) {
    forms::FileRequest request;
    request.title = QStringLiteral("Print to File");
    request.initDir = shared().AppPath;
    request.filter = QStringLiteral("PDF File (*.pdf)|*.pdf");
    const std::optional<forms::FileChoice> choice = forms::dialogs().saveFile(request);
    if (!choice || choice->fileName.isEmpty()) return;
    QString path = choice->fileName;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    if (!MayReplaceFile(path)) return;
    printer.setOutputFileName(path);
  }
  try {
    // If PrintTo throws, unwinding destroys the device and so ends the document before the handler
    // runs.
    PrinterDevice device(printer);
    PrintTo(device);
  } catch (const std::exception&) {
    // Printing ignores its errors; the document has been ended.
  }
  // An empty name is part of the askFile test, so clearing it makes the next print ask again; a
  // file set by the print dialog is left alone.
  if (askFile) printer.setOutputFileName({});
}
