#pragma once
// PictureBox: a drawing area that keeps what is drawn in a retained image
// (the original's picture with AutoRedraw on) and shows it.
//
// Rules:
// - Coordinates are pixels with (0, 0) at the top-left; ScaleWidth and
//   ScaleHeight are the inner size in pixels.
// - Drawing goes into the image and only marks the widget for repaint
//   (update()): a whole redraw reaches the screen as one repaint at the next
//   turn of the event loop, never one per primitive.
// - The image follows the widget's size; what lies inside both the old and
//   the new size is kept, new area is BackColor. Setting a new BackColor
//   clears the image to it, like Cls (setting the colour it has does nothing).
// - Line draws with ForeColor (or the colour given), DrawStyle (0 solid,
//   1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 inside solid;
//   wider than 1 pixel always solid), DrawWidth and DrawMode (the raster
//   operations 1 to 16: 13 copy pen, 7 xor pen, 6 invert, 4 not copy pen,
//   ...); like the original, the end point itself is not drawn by a 1-pixel
//   line. It leaves CurrentX/CurrentY at the end point.
// - PSet sets one point (a DrawWidth-sized dot) and moves CurrentX/CurrentY
//   there.
// - Print puts the text cell's top-left at CurrentX/CurrentY in ForeColor and
//   the picture's font, on a transparent background, whatever DrawMode; then
//   CurrentX returns to 0 and CurrentY moves down one line per text line,
//   or, with newLine false (the original's trailing ";"), CurrentX moves to
//   the end of the text.
// - Cls fills the image with BackColor and puts CurrentX/CurrentY at 0.
// - Picture is the picture the box holds (a null image: none). It lies
//   under what is drawn: setting it draws it at the top-left of the retained
//   image, and Cls clears to BackColor with the picture on it. With AutoSize
//   the box takes the picture's size whenever it gets one.
// - PaintPicture draws a picture scaled into a rectangle of the image.
// - For fast bulk drawing, draw() opens a QPainter on the image once; the
//   primitives above reuse it while it is open and it is closed (and one
//   repaint scheduled) when the last Drawing guard ends.
// Events: MouseDown/MouseMove/MouseUp with x, y in pixels, Click, DblClick,
// Resize (after the image has followed the new size).

#include "forms/component.h"

#include <QImage>
#include <QPen>

#include <functional>
#include <memory>

class QPainter;
class QPen;

namespace forms {

class PictureBox : public Control, public MouseEvents {
 public:
  PictureBox(Container& parent, Key key);
  ~PictureBox() override;

  void setForeColor(ColorRef c) override;
  void setBackColor(ColorRef c) override;

  int DrawStyle() const { return drawStyle_; }
  void setDrawStyle(int style);
  int DrawWidth() const { return drawWidth_; }
  void setDrawWidth(int width);
  int DrawMode() const { return drawMode_; }
  void setDrawMode(int mode);

  double ScaleWidth() const;
  double ScaleHeight() const;
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }

  void Cls();
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, ColorRef color);
  void PSet(double x, double y);
  void PSet(double x, double y, ColorRef color);
  void Print(const QString& text, bool newLine = true);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;
  const QImage& Picture() const { return picture_; }
  void setPicture(const QImage& picture);
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool autoSize);
  /// Draws `picture` scaled to `width` by `height` with its top-left corner at
  /// (x, y); the part outside the image is cut off.
  void PaintPicture(const QImage& picture, double x, double y, double width, double height);

  /// The colour of the retained image at (x, y), -1 outside it.
  ColorRef Point(int x, int y) const;

  /// The retained image, for direct pixel access; call Refresh() after
  /// changing it outside a Drawing.
  QImage& image();

  /// An open painter on the retained image; see draw().
  class Drawing {
   public:
    explicit Drawing(PictureBox& picture);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    /// Starts with the picture's pen (ForeColor, DrawStyle, DrawWidth),
    /// raster operation (DrawMode) and font.
    QPainter& painter() const;

   private:
    PictureBox& picture_;
  };
  /// Opens the image for bulk drawing until the returned guard ends.
  [[nodiscard]] Drawing draw() { return Drawing(*this); }

  std::function<void()> Resize;

  struct Indexed : IndexedMouseEvents {
    std::function<void(int index)> Resize;
  };
  static void bindIndexed(PictureBox& member, const Indexed& shared, int index) {
    shared.bind(member, index);
    member.Resize = detail::indexed(shared.Resize, index);
  }

 private:
  friend class PictureWidget;
  QPainter& openPainter();
  void closePainter();
  // The pen of the drawing state in `color`, kept until colour or state change.
  const QPen& pen(ColorRef color) const;
  void applyPen(QPainter& p, ColorRef color) const;
  void preparePainter(QPainter& p) const;
  template <class Paint>
  void paint(Paint&& paint);
  // The widget's size takes effect on a hidden widget only when it is shown;
  // the image follows the size asked for at once.
  void followSize();

  void fitPicture();

  QImage image_;
  QImage picture_;
  bool autoSize_ = false;
  std::unique_ptr<QPainter> painter_;
  int sessions_ = 0;
  int drawStyle_ = 0;
  int drawWidth_ = 1;
  int drawMode_ = 13;
  double currentX_ = 0;
  double currentY_ = 0;
  mutable QPen pen_;
  mutable ColorRef penColor_ = 0;
  mutable bool penValid_ = false;
};

}  // namespace forms
