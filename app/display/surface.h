#pragma once
// Surface: the drawing surface of one timing window's redraw, over the
// retained image of its trace picture. The rendering library draws every row
// through it (native()); the window draws its cursors and texts with the same
// calls.
//
// Rules (those of the window system the row renderer was written for):
// - lineTo draws from the current position to (x, y) without the end pixel
//   and moves the current position there; moveTo only moves it; setPixel and
//   textOut leave it where it is.
// - Lines and text take the surface's colour (setColor, at first the
//   picture's ForeColor); setPixel takes its own COLORREF (0x00BBGGRR).
// - Lines use the picture's pen: its DrawStyle (setLineStyle selects it),
//   DrawWidth and DrawMode. Pixels and text are set whatever DrawMode says.
// - textOut puts the top-left of the text cell at (x, y), in the picture's
//   font, on a transparent background, one glyph per byte (Latin-1), with
//   no kerning and no smoothing.
// - Everything is clipped to the image.
//
// Speed: a redraw of 70 rows makes about 150,000 calls, so pixels and solid
// 1-pixel horizontal and vertical lines are written straight into the
// image's scan lines. Only text and other lines go through a painter, opened
// at the first of them and kept to the end of the surface. When the surface
// ends, the picture is marked for one repaint.
//
// Use one surface per redraw and nothing else that draws on the picture
// while it lives:
//
//   display::Surface s(*Picture1);
//   s.clear();
//   s.setColor(rowColour);
//   DrawLa(s.native(), ...);
//   s.setLineStyle(display::LineStyle::DashDot);
//   s.moveTo(x, 0);
//   s.lineTo(x, bottom);

#include "forms/picturebox.h"
#include "out7090.h"

#include <QList>
#include <QPoint>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace display {

/// Line styles, numbered as the picture's DrawStyle.
enum class LineStyle { Solid = 0, Dotted = 2, DashDot = 3 };

class Surface {
 public:
  explicit Surface(forms::PictureBox& picture);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  /// The colour of lines and text.
  void setColor(forms::ColorRef color);
  forms::ColorRef color() const { return color_; }
  /// Sets the picture's DrawStyle.
  void setLineStyle(LineStyle style);

  /// Fills the image with the picture's BackColor and puts the picture's
  /// CurrentX and CurrentY at 0, as Cls does, without opening a painter.
  void clear();

  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void setPixel(int x, int y, forms::ColorRef color);
  void textOut(int x, int y, std::string_view text);
  QPoint position() const { return {x_, y_}; }

  /// The surface as the rendering library takes it; valid while this lives.
  const out7090_surface* native() const { return &native_; }

 private:
  void bindPixels();
  // A picture of no size (a window not laid out yet) has nothing to paint on.
  bool hasPixels() const { return width_ > 0 && height_ > 0; }
  void followPen();
  QPainter& painter();
  void axisLine(int x, int y);

  forms::PictureBox& picture_;
  std::optional<forms::PictureBox::Drawing> drawing_;
  std::uint32_t* bits_ = nullptr;  // the image's pixels, 0xFFRRGGBB
  std::int64_t stride_ = 0;        // pixels per scan line
  int width_ = 0;
  int height_ = 0;
  forms::ColorRef color_;
  std::uint32_t pixel_ = 0;  // color_ as an image pixel
  bool directLines_ = false;  // the pen is solid, 1 pixel wide and copies
  int x_ = 0;
  int y_ = 0;
  struct Glyphs;
  std::unique_ptr<Glyphs> glyphs_;  // of the picture's font, once text is drawn
  QList<quint32> glyphIndexes_;
  QList<QPointF> glyphPositions_;
  out7090_surface native_;
};

}  // namespace display
