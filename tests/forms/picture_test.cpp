/*
 * Draws on a PictureBox of 200 by 100 pixels and reads pixels, current position and size back.
 * PictureTest builds the box on the form that FormFixture provides and drains the event queue, so
 * a PaintProbe attached later counts the repaints the test itself causes. Drawing calls change the
 * image at once and Point sees the result without an event round, while the widget's repaint waits
 * for processEvents. Tests that count repaints therefore depend on where they run the queue.
 */
#include "fixture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

namespace {

using namespace forms;
using formstest::FormFixture;

// Counts the paint events of a widget and remembers the area they covered.
class PaintProbe : public QObject {
 public:
  // Paints before this point are not counted. Qt drops the filter when the probe is destroyed, so
  // a probe can live on the stack beside a longer-lived widget.
  explicit PaintProbe(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;
  QRegion area;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++paints;
      area += static_cast<QPaintEvent*>(e)->region();
    }
    // False passes the event on; true would swallow it and the widget would not paint.
    return false;
  }
};

class PictureTest : public FormFixture {
 protected:
  PictureTest() {
    pic->Move(0, 0, 200, 100);
    QApplication::processEvents();
  }
  // Initialised after the base fixture's form and before the constructor body, which already moves
  // the box.
  PictureBox* pic = new PictureBox(form, "Picture1");
};

TEST_F(PictureTest, LinesUseStyleModeAndLeaveTheEndPointOut) {
  pic->setForeColor(RGB(255, 0, 0));
  pic->Line(10, 5, 20, 5);
  EXPECT_EQ(pic->Point(10, 5), RGB(255, 0, 0));
  EXPECT_EQ(pic->Point(19, 5), RGB(255, 0, 0));
  EXPECT_EQ(pic->Point(20, 5), RGB(255, 255, 255)) << "the end point is not drawn";
  EXPECT_EQ(pic->CurrentX(), 20);

  pic->setDrawStyle(5);
  // The colour is given explicitly, so the white pixel below comes from the style and not from a
  // missing colour.
  pic->Line(0, 50, 199, 50, RGB(0, 0, 255));
  EXPECT_EQ(pic->Point(100, 50), RGB(255, 255, 255)) << "invisible style";

  pic->setDrawStyle(3);  // dash-dot: the cursor lines
  pic->Line(30, 0, 30, 99, RGB(0, 0, 0));
  int inked = 0;
  // The line has 99 pixels, y 0 to 98, since its end point is left out. The two bounds ask for
  // both ink and gaps without fixing the dash lengths.
  for (int y = 0; y < 99; ++y) inked += pic->Point(30, y) == RGB(0, 0, 0);
  EXPECT_GT(inked, 30);
  EXPECT_LT(inked, 99);

  EXPECT_THROW(pic->setDrawStyle(7), RuntimeError);
  EXPECT_THROW(pic->setDrawMode(0), RuntimeError);
}

TEST_F(PictureTest, XorPenDrawnTwiceRestoresThePicture) {
  pic->setBackColor(RGB(0, 64, 0));
  pic->Line(0, 10, 199, 10, RGB(255, 255, 255));
  // A deep copy, so the XOR lines drawn next cannot reach it.
  const QImage before = pic->image().copy();
  pic->setDrawMode(7);
  pic->Line(5, 0, 5, 99, RGB(0, 255, 255));
  // White XOR (0, 255, 255) leaves (255, 0, 0). On the background the green 64 XOR 255 gives 191,
  // hence (0, 191, 255) below. XOR with the same colour again cancels out.
  EXPECT_EQ(pic->Point(5, 10), RGB(255, 0, 0));
  EXPECT_EQ(pic->Point(5, 40), RGB(0, 191, 255));
  pic->Line(5, 0, 5, 99, RGB(0, 255, 255));
  EXPECT_EQ(pic->image(), before);
}

TEST_F(PictureTest, PrintMovesTheCurrentPositionAsTheOriginal) {
  const double h = pic->TextHeight("Position");
  ASSERT_GT(h, 0);
  pic->setCurrentX(5);
  pic->setCurrentY(7);
  // With false the position stays behind the text on the same line; without it, Print ends the
  // line, setting X to 0 and moving Y down by h.
  pic->Print("Position", false);
  EXPECT_DOUBLE_EQ(pic->CurrentX(), 5 + pic->TextWidth("Position"));
  EXPECT_DOUBLE_EQ(pic->CurrentY(), 7);
  pic->Print(" 12");
  EXPECT_EQ(pic->CurrentX(), 0);
  EXPECT_DOUBLE_EQ(pic->CurrentY(), 7 + h);
  pic->Print("a\nb");
  // Two more lines on top of the first: the line break inside the text counts as well as the one
  // at its end.
  EXPECT_DOUBLE_EQ(pic->CurrentY(), 7 + 3 * h);
  EXPECT_DOUBLE_EQ(pic->TextHeight("a\nb"), 2 * h);

  int inked = 0;
  for (int y = 7; y < 7 + h; ++y)
    for (int x = 5; x < 5 + pic->TextWidth("Position"); ++x) inked += pic->Point(x, y) != RGB(255, 255, 255);
  EXPECT_GT(inked, 0) << "the text lies in its cell below CurrentY";
  for (int x = 0; x < 200; ++x) EXPECT_EQ(pic->Point(x, 6), RGB(255, 255, 255));

  pic->Cls();
  EXPECT_EQ(pic->CurrentY(), 0);
  EXPECT_EQ(pic->Point(10, 10), RGB(255, 255, 255));
}

TEST_F(PictureTest, AWholeRedrawReachesTheScreenAsOneRepaint) {
  PaintProbe probe(pic->widget());
  {
    auto drawing = pic->draw();
    drawing.painter().fillRect(0, 0, 50, 50, Qt::blue);
    for (int x = 0; x < 200; x += 2) pic->Line(x, 0, x, 99);
    pic->Print("x");
  }
  for (int y = 0; y < 100; y += 5) pic->PSet(199, y);
  EXPECT_EQ(probe.paints, 0) << "drawing itself paints nothing";
  // The painter, the lines and the 20 PSet calls made outside the drawing scope all merge into one
  // repaint here.
  QApplication::processEvents();
  EXPECT_EQ(probe.paints, 1);
  // The lines stand on even columns, so the odd column 41 still shows the blue fill.
  EXPECT_EQ(pic->Point(41, 41), RGB(0, 0, 255));
}

TEST_F(PictureTest, TheImageFollowsTheSizeAndKeepsItsContent) {
  int resizes = 0;
  pic->Resize = [&] { ++resizes; };
  pic->PSet(150, 80, RGB(1, 2, 3));
  pic->Move(0, 0, 300, 90);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(pic->ScaleWidth(), 300);
  EXPECT_EQ(pic->image().size(), QSize(300, 90));
  EXPECT_EQ(pic->Point(150, 80), RGB(1, 2, 3));
  // Column 250 lies in the strip added by the growth from 200 to 300 and has the background
  // colour.
  EXPECT_EQ(pic->Point(250, 10), RGB(255, 255, 255));
}

TEST_F(PictureTest, AHiddenPictureDrawsAtItsNewSize) {
  Form hidden("form1");
  hidden.setScaleMode(ScaleUnit::Pixels);
  auto* p = new PictureBox(hidden, "Picture1");
  // Qt holds back a hidden widget's resize event until it is shown, so the image has to reach this
  // size without one.
  p->Move(0, 0, 850, 400);
  p->PSet(800, 300, RGB(9, 9, 9));
  EXPECT_EQ(p->image().size(), QSize(850, 400));
  EXPECT_EQ(p->Point(800, 300), RGB(9, 9, 9));
}

TEST_F(PictureTest, MouseEventsInPixels) {
  form.setScaleMode(ScaleUnit::Twips);  // the picture keeps pixels
  float gotX = -1, gotY = -1;
  int button = 0, clicks = 0;
  pic->MouseDown = [&](int b, int, float x, float y) {
    button = b;
    gotX = x;
    gotY = y;
  };
  pic->Click = [&] { ++clicks; };
  QTest::mouseClick(pic->widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(33, 44));
  EXPECT_EQ(button, 2);
  // At 15 twips to the pixel, the form's unit would have given 495 here.
  EXPECT_EQ(gotX, 33);
  EXPECT_EQ(gotY, 44);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PictureTest, LinesAreAboveTheControlsAndTransparentToTheMouse) {
  form.setScaleMode(ScaleUnit::Pixels);
  auto* marker = new LineShape(form, "Line2");
  marker->setBorderColor(RGB(255, 0, 0));
  marker->setX1(50);
  marker->setX2(50);
  marker->setY1(0);
  marker->setY2(90);
  new Label(form, "Label1");  // created after the line, still under it

  int picturePresses = 0;
  pic->MouseDown = [&](int, int, float, float) { ++picturePresses; };
  QWidget* surface = form.host();
  // Sent to the window, not to the picture's widget, so that Qt itself picks the widget under the
  // point, which lies on the line.
  QTest::mouseClick(form.window()->windowHandle(), Qt::LeftButton, {}, QPoint(50, 40));
  EXPECT_EQ(picturePresses, 1) << "the press went through the line";

  QWidget* layer = form.existingLineLayer();
  ASSERT_NE(layer, nullptr);
  QApplication::processEvents();
  // childAt passes over widgets that are transparent to the mouse, so it finds the picture
  // although the layer lies above it.
  EXPECT_EQ(surface->childAt(50, 40), pic->widget());
  EXPECT_EQ(surface->children().last(), layer) << "the line layer stays on top";

  QApplication::processEvents();
  PaintProbe probe(layer);
  marker->setX1(120);
  marker->setX2(120);
  marker->setX2(120);  // unchanged: nothing more
  QApplication::processEvents();  // the repaint is asked for ...
  QApplication::processEvents();  // ... and done
  EXPECT_EQ(probe.paints, 1);
  EXPECT_TRUE(probe.area.contains(QPoint(50, 40)));
  EXPECT_TRUE(probe.area.contains(QPoint(120, 40)));
  // Between the two setters the line runs aslant from (120, 0) to (50, 90), across this strip. An
  // untouched strip shows that the halfway state is not painted.
  EXPECT_FALSE(probe.area.intersects(QRect(60, 0, 50, 90))) << "only the old and the new place repaint";
}


TEST_F(PictureTest, HeldPictureSizesTheBoxAndStaysUnderClsAndScaledCopies) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  pic->setAutoSize(true);
  pic->setPicture(red);
  EXPECT_EQ(pic->Width(), 40);
  EXPECT_EQ(pic->Height(), 30);
  EXPECT_EQ(pic->Point(39, 29), RGB(255, 0, 0));
  pic->Line(0, 10, 40, 10, RGB(0, 0, 255));
  pic->Cls();
  EXPECT_EQ(pic->Point(5, 10), RGB(255, 0, 0)) << "Cls clears the drawing, not the picture";

  pic->setAutoSize(false);
  // AutoSize is already off, so this size holds and does not return to 40 by 30.
  pic->Move(0, 0, 100, 60);
  pic->setPicture({});
  EXPECT_EQ(pic->Width(), 100) << "no picture, no size";
  EXPECT_EQ(pic->Point(5, 10), RGB(255, 255, 255));
  pic->PaintPicture(red, 10, 20, 80, 60);  // half of it lies below the box
  // The copy is doubled to 80 by 60 and covers columns 10 to 89 from row 20 on; the box cuts it
  // off after row 59. The four points test both sides of its left and right edges.
  EXPECT_EQ(pic->Point(10, 20), RGB(255, 0, 0));
  EXPECT_EQ(pic->Point(89, 59), RGB(255, 0, 0));
  EXPECT_EQ(pic->Point(90, 30), RGB(255, 255, 255));
  EXPECT_EQ(pic->Point(9, 30), RGB(255, 255, 255));
}

}  // namespace
