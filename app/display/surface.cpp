#include "display/surface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <array>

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

// The glyph and advance of each of the 256 characters in the picture's font.
// Texts are set glyph by glyph, neither shaped nor smoothed, as the window
// system the row renderer was written for sets them; that also spares the
// text layout and the blending, most of a short text's cost.
struct Surface::Glyphs {
  explicit Glyphs(const QFont& f) : font(QRawFont::fromFont(f)), ascent(QFontMetricsF(f).ascent()) {
    QString all(256, QChar());
    for (int c = 0; c < 256; ++c) all[c] = QChar(c);
    QList<quint32> indexes = font.glyphIndexesForString(all);
    indexes.resize(256);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    for (int c = 0; c < 256; ++c) {
      index[c] = indexes[c];
      advance[c] = advances.value(c).x();
    }
  }
  QRawFont font;
  double ascent;
  std::array<quint32, 256> index{};
  std::array<double, 256> advance{};
};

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
  } else if ((x != x_ || y != y_) && hasPixels()) {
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
  if (text.empty() || !hasPixels()) return;
  QPainter& p = painter();
  if (!glyphs_) glyphs_ = std::make_unique<Glyphs>(p.font());
  glyphIndexes_.resize(text.size());
  glyphPositions_.resize(text.size());
  double pen = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    glyphIndexes_[i] = glyphs_->index[c];
    glyphPositions_[i] = QPointF(pen, y + glyphs_->ascent);
    pen += glyphs_->advance[c];
  }
  QGlyphRun run;
  run.setRawFont(glyphs_->font);
  run.setGlyphIndexes(glyphIndexes_);
  run.setPositions(glyphPositions_);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setPen(forms::toQColor(color_));
  p.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace display
