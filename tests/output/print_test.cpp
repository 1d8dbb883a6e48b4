// Capturing into the print window, the page printing lays out (on a
// recording printer and in a real PDF), and the preview's page.

#include "output/capture.h"
#include "output/frmprint.h"
#include "output/frmprintpreview.h"
#include "display/form1.h"
#include "shell/qvd83.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

using o7090::test::Startup;

// A printer that records what is put on its page. Its printable area is
// 11000 x 15000 twips upright.
class RecordingPrinter final : public PrintDevice {
 public:
  // Upright, the width is Short and the height Long; ScaleWidth() and ScaleHeight() swap them for
  // landscape.
  static constexpr double Short = 11000, Long = 15000;

  struct Text {
    double x, y, points;
    QString text;
  };
  struct Picture {
    qint64 image;
    QRectF rect;
  };

  void setOrientation(QPageLayout::Orientation o) override { orientation = o; }
  // While no orientation is set, the comparison with the empty optional is false and the upright
  // measures are returned. Layout code therefore has to set the orientation before it asks for the
  // size.
  double ScaleWidth() override { return orientation == QPageLayout::Landscape ? Long : Short; }
  double ScaleHeight() override { return orientation == QPageLayout::Landscape ? Short : Long; }
  void setFontSize(double points) override { points_ = points; }
  void setCurrentX(double twips) override { x_ = twips; }
  void setCurrentY(double twips) override { y_ = twips; }
  // Stores the position and font size in force at this moment, so later changes to them do not
  // alter an entry already recorded.
  void Print(const QString& text) override { texts.push_back({x_, y_, points_, text}); }
  void PaintPicture(const QImage& picture, double x, double y, double w, double h) override {
    // The cache key stands for the image's content: copies that share their data have the same
    // key, while a scaled or repainted image gets another. Equal keys thus show that the picture
    // was passed on unchanged.
    pictures.push_back({picture.cacheKey(), QRectF(x, y, w, h)});
  }
  void EndDoc() override { ++endDocs; }

  // Empty until the orientation is set, which lets a test tell "never set" from "set to portrait".
  std::optional<QPageLayout::Orientation> orientation;
  std::vector<Text> texts;
  std::vector<Picture> pictures;
  int endDocs = 0;

 private:
  double points_ = 0, x_ = 0, y_ = 0;
};

// A new QImage holds undefined pixels, so the fill is needed before a test compares colours.
QImage filled(int w, int h, Qt::GlobalColor colour = Qt::red) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

struct LayoutCase {
  const char* name;
  int w, h;
  QPageLayout::Orientation orientation;
  double width, height;  // of the printed picture, twips
};

// The picture gets the full width unless its height would then exceed 8/9 of the page. For 300 x
// 400, a width of 11000 would need a height of 14667, more than the 13333 available, so the height
// limits it and the width becomes 10000. For 800 x 300, a width of 15000 needs only 5625 of the
// 9778 available, so the full width stands.
TEST(PrintPictureToFitPage, OrientationAndScaleByThePicturesShape) {
  // Room for the picture: the printable width, and 8/9 of the printable height.
  const double portraitRoom = RecordingPrinter::Long * 8 / 9, landscapeRoom = RecordingPrinter::Short * 8 / 9;
  const LayoutCase cases[] = {
      {"taller than the area: 8/9 of the height", 300, 400, QPageLayout::Portrait, portraitRoom * 0.75, portraitRoom},
      {"square: portrait, the full width", 300, 300, QPageLayout::Portrait, 11000, 11000},
      {"wider than the area: the full width", 800, 300, QPageLayout::Landscape, 15000, 15000 * 3.0 / 8},
      {"wide but relatively taller", 400, 300, QPageLayout::Landscape, landscapeRoom * 4 / 3, landscapeRoom},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrinter page;
    const QImage picture = filled(c.w, c.h);
    PrintPictureToFitPage(page, picture, "Title");
    EXPECT_EQ(page.orientation, c.orientation);
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, "Title");
    EXPECT_EQ(page.texts[0].points, 18);
    EXPECT_EQ(page.texts[0].x, 10);
    EXPECT_EQ(page.texts[0].y, 200);
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_EQ(page.pictures[0].image, picture.cacheKey());
    // The picture starts 800 twips down, below the title. The tallest upright one ends at 800 +
    // 13333 = 14133, still within the 15000 of the page.
    EXPECT_EQ(page.pictures[0].rect.topLeft(), QPointF(0, 800));
    // Compared with a tolerance, as the scale factors are not exact in floating point.
    EXPECT_NEAR(page.pictures[0].rect.width(), c.width, 1e-6);
    EXPECT_NEAR(page.pictures[0].rect.height(), c.height, 1e-6);
    EXPECT_EQ(page.endDocs, 0) << "the caller ends the document";
  }
}

// Gives each test a started program and a folder of its own; the folder is deleted with its files
// when the test ends.
class PrintWindow : public ::testing::Test {
 protected:
  // Loads the print window if it is not loaded yet, so tests can use it without opening it first.
  frmPrint& print() { return forms::Instance<frmPrint>::get(); }
  const QImage& held() { return print().Picture1->Picture(); }
  // The print window's holder in pixels.
  QSize holderSize() {
    return {forms::twipsToPixels(print().Picture1->Width()), forms::twipsToPixels(print().Picture1->Height())};
  }
  // A form's Width() and Height() include its frame and caption, so this is the size a capture of
  // the whole window must have.
  static QSize outerPixels(const forms::Form& f) {
    return {forms::twipsToPixels(f.Width()), forms::twipsToPixels(f.Height())};
  }

  Startup program;
  QTemporaryDir dir;
};

TEST_F(PrintWindow, PrintOptionCapturesTheScreenOrATimingWindow) {
  // At 15 twips per pixel, 6000 x 4500 twips make the 400 x 300 pixels checked below.
  program.timingWindow(1).Move(0, 0, 6000, 4500);
  print().PrintOption(0);
  EXPECT_EQ(held().size(), QGuiApplication::primaryScreen()->geometry().size());
  EXPECT_EQ(holderSize(), held().size()) << "the holder takes the picture's size";

  // Index 0 is the screen; from 2 on, the index less 2 is the number of the timing window.
  print().PrintOption(2);
  EXPECT_EQ(held().size(), outerPixels(program.timingWindow(0))) << "with its frame and caption";
  print().PrintOption(3);
  EXPECT_EQ(held().size(), outerPixels(program.timingWindow(1)));
  EXPECT_EQ(held().size(), QSize(400, 300));

  const qint64 before = held().cacheKey();
  // Index 1 lies between the screen and the windows, and 12 and -1 lie outside the range; all
  // three leave the held picture alone without an error.
  for (int index : {1, 12, -1}) {
    SCOPED_TRACE(index);
    print().PrintOption(index);
    EXPECT_EQ(held().cacheKey(), before);
  }
  // Index 11 is in range and means window 9, so it raises an error instead of being ignored. The
  // held picture must survive that too.
  EXPECT_THROW(print().PrintOption(11), forms::RuntimeError) << "timing window 9 was never created";
  EXPECT_EQ(held().cacheKey(), before);

  // The menu ignores the failure and still shows the preview with the picture held before.
  const std::size_t boxes = program.dialogs().msgBoxes().size();
  // The same index through the menu, where the error that PrintOption() raises must not reach the
  // user.
  program.main().mnuPrintOut(11).Click();
  EXPECT_EQ(held().cacheKey(), before);
  EXPECT_TRUE(forms::Instance<frmPrintPreview>::get().Visible());
  EXPECT_EQ(program.dialogs().msgBoxes().size(), boxes) << "no message";
}

TEST_F(PrintWindow, WithoutAPictureNothingIsPrintedOrAsked) {
  RecordingPrinter page;
  // With no picture held, PrintTo() must return before it touches the page: no title is printed
  // and the document is not ended.
  print().PrintTo(page);
  EXPECT_TRUE(page.texts.empty());
  EXPECT_TRUE(page.pictures.empty());
  EXPECT_EQ(page.endDocs, 0);

  QPrinter& printer = forms::printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  // PDF output with an empty file name is the state in which "Print" asks for a file. Here the
  // missing picture has to stop it before that question.
  printer.setOutputFileName({});
  print().CmdPrint_Click();  // a save dialog here would fail the test
  EXPECT_TRUE(program.dialogs().fileRequests().empty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The pages of a PDF and the media box of each, in points.
std::vector<QSizeF> pdfPages(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty list, which the callers' check for exactly one page then
  // reports.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = f.readAll();
  std::vector<QSizeF> pages;
  // Searches the raw bytes, so it finds page objects that are written uncompressed with a box
  // starting at 0 0. The [^>]*? keeps the match from running beyond the page's own dictionary.
  static const QRegularExpression page(
      QStringLiteral("/Type\\s*/Page\\b(?!s)[^>]*?/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
  // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
  // conversion.
  for (auto m = page.globalMatch(QString::fromLatin1(pdf)); m.hasNext();) {
    const auto match = m.next();
    pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
  }
  return pages;
}

TEST_F(PrintWindow, WithoutAPrinterThePageGoesIntoAPdfFile) {
  QPrinter& printer = forms::printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName({});
  auto& d = program.dialogs();

  print().Picture1->setPicture(filled(600, 200));
  // The answer has no extension, yet the file is looked for as wide.pdf: the program has to add
  // it. The second answer already ends in .pdf and must stay as it is.
  d.answerFile(dir.filePath("wide"));
  print().CmdPrint_Click();
  // Checked with ASSERT, because the next lines read the first request.
  ASSERT_EQ(d.fileRequests().size(), 1u);
  EXPECT_TRUE(d.fileRequests()[0].save);
  EXPECT_EQ(d.fileRequests()[0].request.filter, "PDF File (*.pdf)|*.pdf");
  auto pages = pdfPages(dir.filePath("wide.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(pages[0].width(), pages[0].height()) << "landscape";

  print().Picture1->setPicture(filled(200, 600));
  d.answerFile(dir.filePath("tall.pdf"));
  print().CmdPrint_Click();
  pages = pdfPages(dir.filePath("tall.pdf"));
  ASSERT_EQ(pages.size(), 1u) << "asked again: the printer keeps no file name";
  EXPECT_LT(pages[0].width(), pages[0].height()) << "portrait";

  // No file name stands for a cancelled dialog; it must leave no third file beside wide.pdf and
  // tall.pdf.
  d.answerFile(std::nullopt);
  print().CmdPrint_Click();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PrintWindow, PreviewPageOnA4Landscape) {
  // The picture has to be in place before the preview is loaded, as the preview does not follow
  // later changes.
  print().Picture1->setPicture(filled(400, 100));
  frmPrintPreview& preview = forms::Instance<frmPrintPreview>::get();
  preview.Show();
  EXPECT_EQ(preview.Caption(), "Preview");
  EXPECT_EQ(preview.Text1->Text(), program.main().Caption());

  // 297 x 210 mm at 15 twips per millimetre, at (250, 250); the window and
  // its controls placed around it (positions to the pixel).
  EXPECT_NEAR(preview.picPreview->Left(), 250, 15);
  EXPECT_NEAR(preview.picPreview->Top(), 250, 15);
  EXPECT_EQ(preview.picPreview->Width(), 4455);
  EXPECT_EQ(preview.picPreview->Height(), 3150);
  // The margins come to 500 twips across and 1000 down, so the window is 4455 + 500 = 4955 wide.
  // The text box's own height is added because it depends on the font.
  const double height = 3150 + 1000 + preview.Text1->Height(), width = 4455 + 500;
  EXPECT_NEAR(preview.Width(), width, 15);
  EXPECT_NEAR(preview.Height(), height, 75) << "outer height, the window system's frame included";
  EXPECT_EQ(preview.Text1->Left(), 0);
  EXPECT_NEAR(preview.Text1->Top(), height - preview.Text1->Height() - 500, 15);
  // Counted from the middle of the window: 4955 / 2 + 250 = 2727.5 twips, with one pixel of
  // tolerance.
  EXPECT_NEAR(preview.Command1->Left(), width / 2 + 250, 15);
  EXPECT_NEAR(preview.cmdExit->Left(), width / 2 + 1100, 15);
  EXPECT_NEAR(preview.Command1->Top(), height - preview.Text1->Height() - 400, 15);
  EXPECT_EQ(preview.cmdExit->Top(), preview.Command1->Top());

  // In pixels of the page: the frame 10 mm in, the picture 20 mm in and 257 mm wide.
  const forms::PictureBox& page = *preview.picPreview;
  const forms::ColorRef black = forms::RGB(0, 0, 0), white = forms::RGB(255, 255, 255), red = forms::RGB(255, 0, 0);
  // The four corners of the frame, then points along its edges. On a page of 297 x 210 the far
  // sides lie at 297 - 10 = 287 and 210 - 10 = 200.
  for (auto [x, y] : {std::pair{10, 10}, {287, 10}, {287, 200}, {10, 200}, {150, 10}, {287, 100}, {150, 200}}) {
    EXPECT_EQ(page.Point(x, y), black) << x << "," << y;
  }
  EXPECT_EQ(page.Point(9, 9), white);
  // Between the frame at 10 and the picture at 20 the page stays white.
  EXPECT_EQ(page.Point(15, 15), white);
  EXPECT_EQ(page.Point(20, 20), red);
  // Just inside the far corner: the picture ends at 20 + 257 = 277 across and at 20 + 64.25 =
  // 84.25 down. The two points after this one lie just outside those edges.
  EXPECT_EQ(page.Point(276, 83), red);  // 100 / 400 x 257 = 64.25 high
  EXPECT_EQ(page.Point(278, 50), white);
  EXPECT_EQ(page.Point(100, 86), white);
}

TEST_F(PrintWindow, APreviewStaysAsDrawnUntilItIsLoadedAgain) {
  print().Picture1->setPicture(filled(400, 300, Qt::blue));  // 4:3: cut at the lower edge
  frmPrintPreview& preview = forms::Instance<frmPrintPreview>::get();
  preview.Show();
  const forms::ColorRef blue = forms::RGB(0, 0, 255), red = forms::RGB(255, 0, 0);
  // At 257 wide the picture would be 192.75 high and end at 212.75, below the page's 210. Row 209
  // is the last one on the page and must still show it.
  EXPECT_EQ(preview.picPreview->Point(100, 209), blue);

  // A new capture while it is open: the page stays; "Print" prints the new picture.
  program.main().mnuPrintOut_Click(2);
  // The same address shows that the open preview was used again and not loaded anew.
  EXPECT_EQ(&forms::Instance<frmPrintPreview>::get(), &preview);
  EXPECT_EQ(preview.picPreview->Point(100, 100), blue);
  const qint64 captured = print().Picture1->Picture().cacheKey();

  // The title box's text at the moment of each print.
  preview.Text1->setText("First run");
  // One recorder for each print, so the two titles can be compared while the picture stays the
  // same.
  RecordingPrinter once, twice;
  print().PrintTo(once);
  preview.Text1->setText("Second run");
  print().PrintTo(twice);
  ASSERT_EQ(once.texts.size(), 1u);
  ASSERT_EQ(twice.texts.size(), 1u);
  EXPECT_EQ(once.texts[0].text, "First run");
  EXPECT_EQ(twice.texts[0].text, "Second run");
  EXPECT_EQ(once.pictures[0].image, captured);
  EXPECT_EQ(twice.pictures[0].image, captured);
  EXPECT_EQ(once.endDocs, 1);

  // "Exit(&X)", then the next capture loads it anew.
  preview.cmdExit->setValue(true);
  // From here on `preview` refers to an unloaded form; the new one is fetched as `again`.
  EXPECT_FALSE(forms::Instance<frmPrintPreview>::loaded());
  print().Picture1->setPicture(filled(400, 100, Qt::red));
  forms::Instance<frmPrintPreview>::get().Show();
  frmPrintPreview& again = forms::Instance<frmPrintPreview>::get();
  EXPECT_EQ(again.Text1->Text(), program.main().Caption());
  // Red in place of the blue drawn before: the new instance has drawn the picture held when it was
  // loaded.
  EXPECT_EQ(again.picPreview->Point(100, 30), red);
}

}  // namespace
