#include "display/surface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace display {
namespace {

constexpr int kCopyPen = 13;
constexpr int kInsideSolid = 6;

std::uint32_t imagePixel(forms::ColorRef c) {
  const auto u = static_cast<std::uint32_t>(c);
  return 0xFF000000u | (u & 0xFFu) << 16 | (u & 0xFF00u) | (u >> 16 & 0xFFu);
}

// The pixels from `from` towards `to` without `to` itself, as an inclusive
// range lo..hi clipped to 0..size-1; empty (lo > hi) when nothing is left.
struct Span {
  std::int64_t lo, hi;
};
Span spanTowards(std::int64_t from, std::int64_t to, int size) {
  const Span s = from < to ? Span{from, to - 1} : Span{to + 1, from};
  return {std::max<std::int64_t>(s.lo, 0), std::min<std::int64_t>(s.hi, size - 1)};
}

}  // namespace

Surface::Surface(forms::PictureBox& picture)
    : picture_(picture),
      color_(picture.ForeColor()),
      pixel_(imagePixel(color_)),
      native_{this,
              [](void* s, std::int32_t x, std::int32_t y) { static_cast<Surface*>(s)->moveTo(x, y); },
              [](void* s, std::int32_t x, std::int32_t y) { static_cast<Surface*>(s)->lineTo(x, y); },
              [](void* s, std::int32_t x, std::int32_t y, std::uint32_t c) {
                static_cast<Surface*>(s)->setPixel(x, y, static_cast<forms::ColorRef>(c));
              },
              [](void* s, std::int32_t x, std::int32_t y, const char* text, std::int32_t length) {
                if (text && length > 0) static_cast<Surface*>(s)->textOut(x, y, std::string_view(text, length));
              }} {
  bindPixels();
  followPen();
}

Surface::~Surface() {
  if (drawing_) drawing_.reset();  // ends the painter and schedules the repaint
  else picture_.Refresh();
}

void Surface::bindPixels() {
  // The picture keeps its image in 32-bit RGB; bits() would copy it only if
  // it were shared, so the pointer stays valid until the next resize.
  QImage& image = picture_.image();
  bits_ = reinterpret_cast<std::uint32_t*>(image.bits());
  stride_ = image.bytesPerLine() / 4;
  width_ = image.width();
  height_ = image.height();
}

void Surface::followPen() {
  const int style = picture_.DrawStyle();
  directLines_ = (style == 0 || style == kInsideSolid) && picture_.DrawWidth() == 1 &&
                 picture_.DrawMode() == kCopyPen;
}

QPainter& Surface::painter() {
  if (!drawing_) {
    drawing_.emplace(picture_);
    bindPixels();
  }
  return drawing_->painter();
}

void Surface::setColor(forms::ColorRef color) {
  color_ = color;
  pixel_ = imagePixel(color);
}

void Surface::setLineStyle(LineStyle style) {
  picture_.setDrawStyle(static_cast<int>(style));
  followPen();
}

void Surface::clear() {
  picture_.image().fill(forms::toQColor(picture_.BackColor()));
  bindPixels();
  picture_.setCurrentX(0);
  picture_.setCurrentY(0);
}

void Surface::moveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

void Surface::lineTo(int x, int y) {
  if (directLines_ && (x == x_ || y == y_)) {
    axisLine(x, y);
  } else if (x != x_ || y != y_) {
    painter();
    picture_.Line(x_, y_, x, y, color_);
  }
  x_ = x;
  y_ = y;
}

void Surface::axisLine(int x, int y) {
  if (y == y_) {
    if (y < 0 || y >= height_) return;
    const Span s = spanTowards(x_, x, width_);
    if (s.lo <= s.hi) std::fill(bits_ + y * stride_ + s.lo, bits_ + y * stride_ + s.hi + 1, pixel_);
    return;
  }
  if (x < 0 || x >= width_) return;
  const Span s = spanTowards(y_, y, height_);
  std::uint32_t* p = bits_ + x;
  for (std::int64_t row = s.lo; row <= s.hi; ++row) p[row * stride_] = pixel_;
}

void Surface::setPixel(int x, int y, forms::ColorRef color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[y * stride_ + x] = imagePixel(color);
}

void Surface::textOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  QPainter& p = painter();
  if (ascent_ < 0) ascent_ = QFontMetricsF(p.font()).ascent();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(forms::toQColor(color_));
  p.drawText(QPointF(x, y + ascent_), QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace display
