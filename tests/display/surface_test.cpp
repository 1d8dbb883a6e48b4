/*
 * Checks the drawing surface that lies over a picture box and offers its operations both as
 * methods and as a table of functions for the row renderer. Position, colour and line style are
 * kept from call to call, so a line needs its start and colour set first. Drawing goes into the
 * picture's image, which the tests read back pixel by pixel, and reaches the screen once the
 * surface is destroyed. The last test lets the real renderer draw through the same table.
 */
#include "display/surface.h"

#include "forms/forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>

#include <array>
#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

using display::LineStyle;
using display::Surface;
using forms::ColorRef;
using forms::RGB;

constexpr ColorRef kWhite = RGB(255, 255, 255);
// Small enough to compare the whole picture in each case, so stray pixels are found as well as
// missing ones.
constexpr int kW = 40;
constexpr int kH = 30;

using Pixels = std::set<std::pair<int, int>>;

class SurfaceTest : public ::testing::Test {
 protected:
  // The scale mode is set before the picture is moved, so that its size is in pixels. Handling the
  // events here gets the first painting over with before a test starts to count paints.
  SurfaceTest() {
    form.setScaleMode(forms::ScaleUnit::Pixels);
    form.Move(0, 0, 3000, 3000);
    form.Show();
    pic->Move(0, 0, kW, kH);
    QApplication::processEvents();
  }
  ~SurfaceTest() override { forms::unloadAll(); }

  // Every pixel that is not the white background.
  Pixels inked() const {
    Pixels p;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (pic->Point(x, y) != kWhite) p.insert({x, y});
    return p;
  }

  // The picture is built on the form, so the form has to be declared first.
  forms::Form form{"form1"};
  forms::PictureBox* pic = new forms::PictureBox(form, "Picture1");
};

// Both ends are included, unlike the end of a drawn line: a line from 2 to 6 is expected as row(y,
// 2, 5).
Pixels row(int y, int x0, int x1) {
  Pixels p;
  for (int x = x0; x <= x1; ++x) p.insert({x, y});
  return p;
}

Pixels column(int x, int y0, int y1) {
  Pixels p;
  for (int y = y0; y <= y1; ++y) p.insert({x, y});
  return p;
}

Pixels operator+(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Uniting with a null rectangle gives the other one, so the first pixel starts the box and an
// empty set yields a null rectangle.
QRect bounds(const Pixels& p) {
  QRect r;
  for (auto [x, y] : p) r |= QRect(x, y, 1, 1);
  return r;
}

// Counts the paint events of a widget.
class PaintProbe : public QObject {
 public:
  explicit PaintProbe(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The comparison adds 1 for a paint event and 0 for others; returning false lets the widget
    // still receive the event.
    paints += e->type() == QEvent::Paint;
    return false;
  }
};

// Lines drawn through the library's entry points, as the row renderer draws.
TEST_F(SurfaceTest, LinesLeaveTheirEndPixelOutMoveThePositionAndClip) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    Pixels expected;
  };
  // The end pixel is left out in either direction: 2 to 6 inks 2 to 5, while 6 to 2 inks 3 to 6.
  // Clipping must not shift the rest, and for INT_MIN to INT_MAX the length does not fit an int.
  const std::vector<Case> cases = {
      {"right", 2, 5, 6, 5, row(5, 2, 5)},
      {"left", 6, 5, 2, 5, row(5, 3, 6)},
      {"down", 4, 1, 4, 4, column(4, 1, 3)},
      {"up", 4, 4, 4, 1, column(4, 2, 4)},
      {"no length", 3, 3, 3, 3, {}},
      {"across the left and right edges", -10, 2, 100, 2, row(2, 0, kW - 1)},
      {"across the top and bottom edges", 5, -100, 5, 100, column(5, 0, kH - 1)},
      {"from the far ends of the coordinates", INT_MIN, 3, INT_MAX, 3, row(3, 0, kW - 1)},
      {"ending on the first column outside", 38, 7, kW, 7, row(7, 38, 39)},
      {"right of the image", kW, 1, kW + 20, 1, {}},
      {"below the image", 1, kH, 1, kH + 5, {}},
      {"on a row above the image", -5, -1, 20, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(*pic);
    s.clear();
    const out7090_surface* n = s.native();
    n->move_to(n->ctx, c.x0, c.y0);
    n->line_to(n->ctx, c.x1, c.y1);
    EXPECT_EQ(inked(), c.expected);
    // The position moves to the end asked for, even where the line was clipped or lay wholly
    // outside.
    EXPECT_EQ(s.position(), QPoint(c.x1, c.y1));
  }
}

TEST_F(SurfaceTest, ASlantedLineAlsoLeavesItsEndPixelOut) {
  Surface s(*pic);
  s.setColor(RGB(0, 0, 255));
  s.moveTo(2, 2);
  s.lineTo(12, 7);
  EXPECT_EQ(s.position(), QPoint(12, 7));
  EXPECT_EQ(pic->Point(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(pic->Point(12, 7), kWhite);
  const Pixels p = inked();
  // The line spans ten columns; a range is allowed because the exact steps of a slanted line are
  // left to the drawing library.
  EXPECT_GE(p.size(), 9u);
  EXPECT_LE(p.size(), 11u);
}

TEST_F(SurfaceTest, PixelsCarryTheirOwnColourLinesTheSurfaceColour) {
  Surface s(*pic);
  s.setColor(RGB(200, 0, 0));
  const out7090_surface* n = s.native();
  n->move_to(n->ctx, 1, 1);
  n->set_pixel(n->ctx, 20, 20, 0x00FF8040);  // COLORREF: red 0x40, green 0x80, blue 0xFF
  // Pixels beside the image are dropped. Colour 0 is black, so one that wrapped onto the picture
  // would show up as ink.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kW, 0}, {0, kH}, {INT_MIN, INT_MAX}})
    n->set_pixel(n->ctx, x, y, 0);
  EXPECT_EQ(s.position(), QPoint(1, 1)) << "a pixel does not move the position";
  // The line starts at (1, 1), where the position was before the pixels were set, and takes the
  // surface colour rather than theirs.
  n->line_to(n->ctx, 1, 4);
  EXPECT_EQ(pic->Point(20, 20), RGB(0x40, 0x80, 0xFF));
  EXPECT_EQ(pic->Point(1, 2), RGB(200, 0, 0));
  EXPECT_EQ(inked(), (column(1, 1, 3) + Pixels{{20, 20}}));
}

TEST_F(SurfaceTest, TextPutsTheTopOfItsCellAtYInTheSurfaceColour) {
  const double cell = pic->TextHeight("Hg");
  auto drawnAt = [&](int y) {
    Surface s(*pic);
    s.clear();
    s.setColor(RGB(255, 0, 0));
    s.moveTo(3, 4);
    const char text[] = "Hg";
    s.native()->text_out(s.native()->ctx, 5, y, text, 2);
    EXPECT_EQ(s.position(), QPoint(3, 4)) << "text does not move the position";
    return inked();
  };
  const Pixels at6 = drawnAt(6);
  const Pixels at0 = drawnAt(0);
  ASSERT_FALSE(at0.empty());
  // The same text drawn six rows lower must cover the same box moved by 6, which ties y to the
  // text cell and not to the height of the letters.
  EXPECT_EQ(bounds(at6), bounds(at0).translated(0, 6));
  EXPECT_GE(bounds(at0).left(), 5);
  EXPECT_GE(bounds(at0).top(), 0);
  EXPECT_LT(bounds(at0).bottom(), cell) << "the descender stays in the cell";
  int solid = 0;
  for (auto [x, y] : at0) {
    const QColor c = forms::toQColor(pic->Point(x, y));
    // Smoothed edges blend red with white, which keeps red at 255 and green equal to blue. At
    // least one pixel must be more than half text colour, so a faint smear does not pass.
    EXPECT_TRUE(c.red() == 255 && c.green() == c.blue()) << "only the text colour over white, at " << x << "," << y;
    solid += c.green() < 128;
  }
  EXPECT_GT(solid, 0);
}

TEST_F(SurfaceTest, CursorLinesTakeTheLineStyleAndEraseInTheBackgroundColour) {
  Surface s(*pic);
  // Draws a full-height line and returns the rows inked in its column. Each line gets a column of
  // its own, as the picture is not cleared in between.
  auto vertical = [&](LineStyle style, int x, ColorRef colour) {
    s.setLineStyle(style);
    s.setColor(colour);
    s.moveTo(x, 0);
    s.lineTo(x, kH);
    std::set<int> ys;
    for (auto [px, py] : inked())
      if (px == x) ys.insert(py);
    return ys;
  };
  const std::set<int> dashDot = vertical(LineStyle::DashDot, 10, RGB(0, 128, 0));
  EXPECT_EQ(pic->DrawStyle(), 3) << "the picture's pen follows";
  // The gaps are checked by bounds and not by exact rows, so the test does not depend on the
  // precise dash pattern.
  EXPECT_GT(dashDot.size(), 5u);
  EXPECT_LT(dashDot.size(), std::size_t(kH) - 5) << "with gaps";
  EXPECT_EQ(pic->Point(10, *dashDot.begin()), RGB(0, 128, 0));
  const std::set<int> dotted = vertical(LineStyle::Dotted, 20, RGB(0, 128, 0));
  EXPECT_FALSE(dotted.empty());
  EXPECT_NE(dotted, dashDot);
  EXPECT_EQ(vertical(LineStyle::Solid, 30, RGB(0, 128, 0)).size(), std::size_t(kH));

  // This works because the dashes fall on the same rows when style and start are the same; a
  // shifted pattern would leave green pixels behind.
  EXPECT_TRUE(vertical(LineStyle::DashDot, 10, kWhite).empty()) << "drawn again in the background, it is gone";
}

TEST_F(SurfaceTest, ARedrawPaintsOnlyTextWithAPainterAndRepaintsOnce) {
  PaintProbe probe(pic->widget());
  {
    // The inner block ends the surface's life before the paints are counted, as its destruction is
    // what asks for the repaint.
    Surface s(*pic);
    s.clear();
    for (int x = 0; x < kW; ++x) {
      s.setPixel(x, 0, RGB(0, 0, 0));
      s.moveTo(x, 2);
      s.lineTo(x, 9);
      s.lineTo(x + 1, 9);
    }
    EXPECT_FALSE(pic->image().paintingActive()) << "pixels and straight lines go into the scan lines";
    // Text is what opens the painter, and it stays open until the surface goes. The pixel set
    // after it must still reach the image, which is checked at (7, 25) below.
    s.textOut(0, 12, "A");
    EXPECT_TRUE(pic->image().paintingActive());
    s.setPixel(7, 25, RGB(1, 2, 3));
    QApplication::processEvents();
    EXPECT_EQ(probe.paints, 0) << "nothing reaches the screen while the surface lives";
  }
  EXPECT_FALSE(pic->image().paintingActive());
  QApplication::processEvents();
  EXPECT_EQ(probe.paints, 1);

  { Surface(*pic).setPixel(8, 25, RGB(4, 5, 6)); }
  // The temporary surface died at the end of its statement, so its one pixel must cause a repaint
  // although no painter was opened.
  QApplication::processEvents();
  EXPECT_EQ(probe.paints, 2) << "also without a painter";
  // Grabbing makes the widget paint once more, so it has to come after the last count.
  const QImage shown = pic->widget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(7, 25), QColor(1, 2, 3));
  EXPECT_EQ(shown.pixelColor(8, 25), QColor(4, 5, 6));
}

// There is no image to draw into, so no painter may be started, yet the position is still
// followed: the last line ends at (5, 0).
TEST_F(SurfaceTest, APictureOfNoSizeTakesEveryCallAndShowsNothing) {
  pic->Move(0, 0, 0, 0);
  Surface s(*pic);
  s.clear();
  s.setLineStyle(LineStyle::DashDot);
  s.moveTo(0, 0);
  s.lineTo(5, 5);
  s.setLineStyle(LineStyle::Solid);
  s.lineTo(5, 0);
  s.setPixel(0, 0, 0);
  s.textOut(0, 0, "x");
  EXPECT_EQ(s.position(), QPoint(5, 0));
  EXPECT_FALSE(pic->image().paintingActive());
}

// One channel row of the real row renderer: bit 3 of plane 0 is 1 for
// samples 0 to 9. Level 1 lies at y = H, level 0 at 3H (H = 6 for height 0).
TEST_F(SurfaceTest, TheRowRendererDrawsAChannelRowThroughIt) {
  constexpr std::uint8_t boardClass = 17;
  std::vector<std::uint8_t> capture(std::size_t(16) * 257 * 1024);
  // 0x08 is bit 3 alone, so channel 3 is 1 in samples 0 to 9 and 0 from sample 10 on.
  for (int k = 0; k < 10; ++k) capture[std::size_t(k)] = 0x08;
  std::array<std::uint8_t, 1101> laPorts{};
  std::array<std::int32_t, 51> adjaddr{};
  std::array<std::int32_t, 30> base{}, msb{};
  std::array<std::int32_t, 32 * 30> channels{};
  std::vector<std::uint8_t> userBits(24 * 256 * 4), mnemonics(8193);
  // Codes from 30 up stand for single channels, so 33 selects channel 3.
  const std::uint8_t rowCode = 30 + 3;
  constexpr ColorRef pixelColour = RGB(0, 0, 255);
  constexpr ColorRef lineColour = RGB(255, 0, 0);
  constexpr int columns = 30;

  struct Case {
    const char* what;
    std::uint8_t zoom;
    std::int32_t first;
    Pixels lines, pixels;
  };
  // Level 1 is at y = 6 and level 0 at y = 18. Zoomed in, the step inks 6 to 17 because its end
  // pixel is left out, and the level-0 trace starting at column 10 fills the corner. Zoomed out,
  // column 4 covers samples 8 to 10 and so holds the change; the columns beside it are steady.
  const std::vector<Case> cases = {
      // One pixel per sample: a trace of lines with a step at column 10.
      {"zoomed in", 5, 0, row(6, 0, 9) + column(10, 6, 17) + row(18, 10, columns - 1), {}},
      // Two samples per pixel, column x covering samples 2x to 2x + 2: one
      // pixel per steady column, a vertical line through the change.
      {"zoomed out", 6, 1, column(4, 6, 18), row(6, 0, 3) + row(18, 5, columns - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(*pic);
    s.clear();
    s.setColor(lineColour);
    DrawLa(s.native(), capture.data(), c.first, 3, c.zoom, adjaddr.data(), 0, std::uint32_t(pixelColour), columns, 0,
           0, &boardClass, nullptr, nullptr, userBits.data(), nullptr, nullptr, base.data(), msb.data(),
           channels.data(), nullptr, nullptr, &rowCode, mnemonics.data(), capture.data(), nullptr, nullptr,
           &boardClass, laPorts.data());
    EXPECT_EQ(inked(), c.lines + c.pixels);
    // The two colours show which entry point drew what: lines take the colour set on the surface,
    // single pixels the one handed to DrawLa.
    for (auto [x, y] : c.lines) EXPECT_EQ(pic->Point(x, y), lineColour) << x << "," << y;
    for (auto [x, y] : c.pixels) EXPECT_EQ(pic->Point(x, y), pixelColour) << x << "," << y;
  }
}

}  // namespace
