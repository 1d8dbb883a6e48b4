#pragma once
// The print window: never shown, it holds the last captured picture in
// Picture1 (which takes each picture's size) and prints it scaled to the
// page under the preview's title.
//
// PrintOption(index) captures into the holder: 0 the whole screen, 2 to 11
// the timing window index - 2 (with its frame and caption); any other index
// does nothing. A timing window that was never created raises run-time error
// 91 and leaves the picture held before.
//
// CmdPrint_Click prints the held picture on the process-wide printer
// (forms::printer(), set up by the print dialog) and ends the document.
// Where no printer is installed the page goes into a PDF file, chosen in a
// save dialog each time (unless the print dialog chose a file). With no
// picture held nothing is printed and nothing asked. Printing errors are
// ignored.
//
// PrintPictureToFitPage lays one page out on any PrintDevice:
// - portrait when the picture is at least as high as wide, else landscape,
//   set before the page is measured;
// - the picture gets the full printable width, or 8/9 of the printable
//   height when it is relatively taller than that area, keeping its aspect;
// - the title in 18 points at (10, 200) twips, the picture's top-left corner
//   at (0, 800) twips.

#include "forms/forms.h"

#include <QImage>
#include <QPageLayout>

#include <memory>

class QPainter;
class QPrinter;

// The printer as printing sees it: positions and sizes in twips of the
// printable area, from its top-left corner.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual void setOrientation(QPageLayout::Orientation orientation) = 0;
  // The printable area, twips.
  virtual double ScaleWidth() = 0;
  virtual double ScaleHeight() = 0;
  virtual void setFontSize(double points) = 0;
  virtual void setCurrentX(double twips) = 0;
  virtual void setCurrentY(double twips) = 0;
  // The text at the current position, then the current position at the
  // start of the next line.
  virtual void Print(const QString& text) = 0;
  virtual void PaintPicture(const QImage& picture, double x, double y, double width, double height) = 0;
  // Sends what was printed as a document; nothing printed, nothing sent.
  virtual void EndDoc() = 0;
};

// A PrintDevice on a QPrinter. The document begins with the first text or
// picture, so a page on which nothing was put never starts a job.
class PrinterDevice final : public PrintDevice {
 public:
  explicit PrinterDevice(QPrinter& printer);
  ~PrinterDevice() override;

  void setOrientation(QPageLayout::Orientation orientation) override;
  double ScaleWidth() override;
  double ScaleHeight() override;
  void setFontSize(double points) override;
  void setCurrentX(double twips) override { x_ = twips; }
  void setCurrentY(double twips) override { y_ = twips; }
  void Print(const QString& text) override;
  void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
  void EndDoc() override;

 private:
  // The painter of the document, begun at the first use; null when the
  // printer refuses it.
  QPainter* painter();
  double toDevice(double twips) const;

  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  bool refused_ = false;
  double fontSize_ = 0;
  double x_ = 0;
  double y_ = 0;
};

void PrintPictureToFitPage(PrintDevice& Prn, const QImage& Pic, const QString& title);

class frmPrint : public forms::Form {
 public:
  frmPrint();

  void PrintOption(int Index);
  void CmdPrint_Click();
  // Prints the held picture on `device` under the preview's title and ends
  // the document; nothing when no picture is held.
  void PrintTo(PrintDevice& device);

  forms::PictureBox* Picture1 = new forms::PictureBox(*this, "Picture1");
};
