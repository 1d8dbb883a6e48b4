/*
 * Keeps drawings in an RGB32 image and shows that image in a small widget. The primitives go
 * through paint(), which opens a painter or reuses the one a Drawing guard holds, runs the drawing
 * step and, when no guard is alive, closes the painter and asks for a repaint. followSize() brings
 * the image to the widget's size before it is shown, opened for drawing or read. The pen is cached
 * and rebuilt when the colour or a drawing setting changes.
 */
#include "forms/picturebox.h"

#include "forms/form.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace forms {

class PictureWidget final : public QWidget {
 public:
  PictureWidget(PictureBox& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // paintEvent() covers the whole exposed area with opaque pixels, so Qt need not erase it
    // first. This relies on followSize() running there before the image is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    owner_.followSize();
    QPainter p(this);
    p.drawImage(e->rect(), owner_.image_, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    owner_.followSize();
    owner_.raise(owner_.Resize);
  }
  void mousePressEvent(QMouseEvent* e) override { relay_.press(owner_.form(), owner_, e, 1.0); }
  void mouseMoveEvent(QMouseEvent* e) override { relay_.move(owner_.form(), owner_, e, 1.0); }
  void mouseReleaseEvent(QMouseEvent* e) override { relay_.release(owner_.form(), owner_, e, 1.0, rect()); }
  void mouseDoubleClickEvent(QMouseEvent*) override { relay_.doubleClick(owner_.form(), owner_); }

 private:
  PictureBox& owner_;
  detail::MouseRelay relay_;
};

namespace {

// The original's sixteen raster operations, 1 (black) to 16 (white).
QPainter::CompositionMode rasterOp(int drawMode) {
  switch (drawMode) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;  // 13 copy pen (11, no-op, draws nothing)
  }
}

// The original's dash patterns for 1-pixel lines.
QList<qreal> dashes(int drawStyle) {
  // Lengths alternate between dash and gap: style 3 draws 9, skips 6, draws 3, skips 6. An empty
  // list leaves the pen solid.
  switch (drawStyle) {
    case 1: return {18, 6};
    case 2: return {3, 3};
    case 3: return {9, 6, 3, 6};
    case 4: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

}  // namespace

PictureBox::PictureBox(Container& parent, Key key) : Control(parent, std::move(key)) {
  auto* w = new PictureWidget(*this, parent.host());
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  w->setPalette(p);
  image_ = QImage(w->size(), QImage::Format_RGB32);
  image_.fill(Qt::white);
  attach(w);
}

PictureBox::~PictureBox() {
  if (painter_) painter_->end();
}

void PictureBox::setForeColor(ColorRef c) {
  Control::setForeColor(c);
  // An open painter got its pen when it was opened, so the change is pushed into it; otherwise
  // preparePainter() picks it up at the next opening.
  if (painter_) applyPen(*painter_, c);
}

void PictureBox::setBackColor(ColorRef c) {
  if (c == BackColor()) return;
  QPalette p = widget()->palette();
  p.setColor(QPalette::Window, toQColor(c));
  // The palette must hold the new colour before Cls() runs, because Cls() fills from it.
  widget()->setPalette(p);
  Cls();
}

void PictureBox::setDrawStyle(int style) {
  if (style < 0 || style > 6) throw RuntimeError(ErrInvalidValue);
  drawStyle_ = style;
  // pen() compares only the colour, so without this reset it would go on returning the pen of the
  // old style.
  penValid_ = false;
  if (painter_) applyPen(*painter_, ForeColor());
}

void PictureBox::setDrawWidth(int width) {
  if (width < 1 || width > 32767) throw RuntimeError(ErrInvalidValue);
  drawWidth_ = width;
  penValid_ = false;
  if (painter_) applyPen(*painter_, ForeColor());
}

void PictureBox::setDrawMode(int mode) {
  if (mode < 1 || mode > 16) throw RuntimeError(ErrInvalidValue);
  drawMode_ = mode;
  // The pen depends on the mode only for 11, which yields NoPen; entering or leaving that mode has
  // to rebuild it.
  penValid_ = false;
  if (painter_) applyPen(*painter_, ForeColor());
}

double PictureBox::ScaleWidth() const { return widget()->width(); }
double PictureBox::ScaleHeight() const { return widget()->height(); }

const QPen& PictureBox::pen(ColorRef color) const {
  if (penValid_ && color == penColor_) return pen_;
  if (drawStyle_ == 5 || drawMode_ == 11) {
    pen_ = QPen(Qt::NoPen);
  } else {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. DrawWidth 3 stays 3 and
    // gets no dash pattern, whatever the style.
    pen_ = QPen(toQColor(color), drawWidth_ == 1 ? 0 : drawWidth_);
    const QList<qreal> pattern = drawWidth_ == 1 ? dashes(drawStyle_) : QList<qreal>{};
    if (!pattern.isEmpty()) pen_.setDashPattern(pattern);
    // A flat cap does not cover the end point, which keeps it out of a 1-pixel line.
    pen_.setCapStyle(drawWidth_ == 1 ? Qt::FlatCap : Qt::RoundCap);
  }
  penColor_ = color;
  penValid_ = true;
  return pen_;
}

void PictureBox::applyPen(QPainter& p, ColorRef color) const {
  p.setPen(pen(color));
  p.setCompositionMode(rasterOp(drawMode_));
}

void PictureBox::preparePainter(QPainter& p) const {
  applyPen(p, ForeColor());
  p.setFont(widget()->font());
}

// The reference stays good across a resize, but pixel pointers taken from it do not, since
// followSize() puts a new buffer into image_.
QImage& PictureBox::image() {
  followSize();
  return image_;
}

QPainter& PictureBox::openPainter() {
  if (!painter_) {
    followSize();
    painter_ = std::make_unique<QPainter>(&image_);
    preparePainter(*painter_);
  }
  return *painter_;
}

void PictureBox::closePainter() {
  // While a guard lives, primitives share its painter. Nested guards add up in sessions_, so only
  // the end of the last one gets past this check.
  if (!painter_ || sessions_ > 0) return;
  painter_->end();
  painter_.reset();
}

template <class Paint>
void PictureBox::paint(Paint&& paintIt) {
  QPainter& p = openPainter();
  paintIt(p);
  closePainter();
  if (sessions_ == 0) widget()->update();  // else once when the drawing ends
}

void PictureBox::Cls() {
  paint([this](QPainter& p) {
    p.save();
    // Source mode replaces the pixels whatever DrawMode the painter carries; save() and restore()
    // hand an open Drawing its own state back.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image_.rect(), widget()->palette().color(QPalette::Window));
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    p.restore();
  });
  currentX_ = currentY_ = 0;
}

void PictureBox::setPicture(const QImage& picture) {
  picture_ = picture;
  // Sizing comes first so that Cls() draws the picture onto an image already large enough for it.
  fitPicture();
  Cls();
}

void PictureBox::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  fitPicture();
}

void PictureBox::fitPicture() {
  // With no picture the box keeps its size instead of shrinking to 0 by 0.
  if (!autoSize_ || picture_.isNull()) return;
  const Form& f = form();
  setWidth(f.fromPixels(picture_.width()));
  setHeight(f.fromPixels(picture_.height()));
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  if (picture.isNull()) return;
  paint([&](QPainter& p) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(x, y, width, height), picture);
    p.restore();
  });
}

void PictureBox::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor()); }

void PictureBox::Line(double x1, double y1, double x2, double y2, ColorRef color) {
  paint([&](QPainter& p) {
    // The cache holds a single pen: a run of lines in one colour reuses it, while alternating
    // colours rebuild it each time.
    applyPen(p, color);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  });
  currentX_ = x2;
  currentY_ = y2;
}

void PictureBox::PSet(double x, double y) { PSet(x, y, ForeColor()); }

void PictureBox::PSet(double x, double y, ColorRef color) {
  paint([&](QPainter& p) {
    p.setCompositionMode(rasterOp(drawMode_));
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(color));
    const double w = drawWidth_;
    // Width 1 fills exactly one pixel: (3.7, 2.2) sets pixel (3, 2). Width 5 gives a dot of radius
    // 2.5 centred on the point; NoPen keeps an outline from enlarging either shape.
    if (w <= 1) p.drawRect(QRectF(std::floor(x), std::floor(y), 1, 1));
    else p.drawEllipse(QPointF(x, y), w / 2, w / 2);
    p.setBrush(Qt::NoBrush);
    applyPen(p, ForeColor());
  });
  currentX_ = x;
  currentY_ = y;
}

void PictureBox::Print(const QString& text, bool newLine) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  const QFontMetricsF metrics(widget()->font());
  paint([&](QPainter& p) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(toQColor(ForeColor()));
    // A painter held by a Drawing has the font from its opening, which may since have changed.
    p.setFont(widget()->font());
    double y = currentY_;
    for (const QString& line : lines) {
      // drawText() takes the baseline, so the ascent is added to put the top of the text cell at
      // y.
      p.drawText(QPointF(currentX_, y + metrics.ascent()), line);
      y += metrics.height();
    }
    p.restore();
  });
  // From (10, 0) with a line height of 16, "a\nb" ends at (0, 32) with newLine, else at y 16 and x
  // 10 plus the width of "b". split() yields one empty line for empty text, so last() is valid and
  // an empty Print still moves down a line.
  if (newLine) {
    currentX_ = 0;
    currentY_ += metrics.height() * lines.size();
  } else {
    currentX_ += metrics.horizontalAdvance(lines.last());
    currentY_ += metrics.height() * (lines.size() - 1);
  }
}

double PictureBox::TextWidth(const QString& text) const {
  const QFontMetricsF metrics(widget()->font());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

double PictureBox::TextHeight(const QString& text) const {
  return QFontMetricsF(widget()->font()).height() * (text.count(QLatin1Char('\n')) + 1);
}

ColorRef PictureBox::Point(int x, int y) const {
  const_cast<PictureBox*>(this)->followSize();
  // -1 cannot be mistaken for a pixel, as fromQColor() returns 0 to 0xFFFFFF.
  if (!image_.rect().contains(x, y)) return -1;
  return fromQColor(image_.pixelColor(x, y));
}

void PictureBox::followSize() {
  const QSize size = widget()->size();
  if (size == image_.size()) return;
  const bool open = painter_ != nullptr;
  // A painter must end before its image is replaced. The same QPainter object is begun again
  // below, so references from Drawing::painter() stay valid, but begin() resets its state and
  // preparePainter() sets only pen, raster operation and font.
  if (open) painter_->end();
  QImage next(size, QImage::Format_RGB32);
  next.fill(widget()->palette().color(QPalette::Window));
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Going from 100x50 to 80x60 keeps the left 80 columns of all 50 rows and leaves 10 new rows
    // in BackColor. The block ends p before next is moved.
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  if (open) {
    painter_->begin(&image_);
    preparePainter(*painter_);
  }
}

PictureBox::Drawing::Drawing(PictureBox& picture) : picture_(picture) {
  picture_.openPainter();
  ++picture_.sessions_;
}

PictureBox::Drawing::~Drawing() {
  // The count must drop first, or closePainter() would still see this guard and keep the painter
  // open.
  --picture_.sessions_;
  picture_.closePainter();
  picture_.widget()->update();
}

QPainter& PictureBox::Drawing::painter() const { return *picture_.painter_; }

}  // namespace forms
