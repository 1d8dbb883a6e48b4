/*
 * Draws the lines of a container on one transparent widget laid over its client area. The first
 * LineShape on a container creates that layer and later ones share it, joining in their
 * constructor and leaving in their destructor. A setter that changes a value goes through
 * change(), which gives the layer the old area and then stores the value. The layer gathers these
 * areas and asks for the repaints in one queued flush().
 */
#include "forms/lineshape.h"

#include "forms/form.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace forms {

// The transparent layer of a container on which its lines are drawn.
class LineLayer final : public QWidget {
 public:
  explicit LineLayer(QWidget* host) : QWidget(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    raise();
    show();
  }

  void add(LineShape* line) { lines_.push_back(line); }

  void raiseSoon() {
    // The raise is queued, so widgets created later in the same turn also end up below the layer;
    // calls made while one is pending are merged into it.
    if (raiseQueued_) return;
    raiseQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
      raiseQueued_ = false;
      raise();
    }, Qt::QueuedConnection);
  }

  void remove(LineShape* line) {
    lines_.erase(std::remove(lines_.begin(), lines_.end(), line), lines_.end());
    // The pending entry must go too, or flush() would read a destroyed line. Its saved area is
    // repainted here because the line may still be on screen there.
    const auto it = std::find_if(dirty_.begin(), dirty_.end(), [&](const auto& d) { return d.first == line; });
    if (it != dirty_.end()) {
      update(it->second);
      dirty_.erase(it);
    }
    update(line->pixelBounds());
  }

  // A line is about to change; `before` is the area it covers now. The
  // repaint is asked for once per turn of the event loop, for the area it
  // covered before its first change and the area it covers after its last,
  // so a line moved end by end never repaints the span in between.
  void changing(LineShape* line, QRect before) {
    const auto it = std::find_if(dirty_.begin(), dirty_.end(), [&](const auto& d) { return d.first == line; });
    // Only the first area of a turn is stored: for a line moved from A to B to C this keeps A, and
    // flush() takes C from the line itself.
    if (it == dirty_.end()) dirty_.emplace_back(line, before);
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // No layout sizes the layer, so it follows its parent here; returning false lets the parent
    // handle the event as well.
    if (watched == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }

  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    for (const LineShape* line : lines_) {
      if (!line->visible_ || line->style_ == 0 || !line->pixelBounds().intersects(e->rect())) continue;
      QPen pen(toQColor(line->color_), line->width_ == 1 ? 0 : line->width_);
      pen.setCapStyle(line->width_ == 1 ? Qt::FlatCap : Qt::RoundCap);
      if (line->width_ == 1) {
        // Indexed by BorderStyle: entry 0 only keeps the positions right, as style 0 was skipped
        // above, and 6 draws like 1.
        static const Qt::PenStyle styles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine,   Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
        pen.setStyle(styles[line->style_]);
      }
      p.setPen(pen);
      p.drawLine(line->pixelStart(), line->pixelEnd());
    }
  }

 private:
  void flush() {
    flushQueued_ = false;
    for (const auto& [line, before] : dirty_) {
      update(before);
      update(line->pixelBounds());
    }
    dirty_.clear();
  }

  std::vector<LineShape*> lines_;
  std::vector<std::pair<LineShape*, QRect>> dirty_;
  bool flushQueued_ = false;
  bool raiseQueued_ = false;
};

QWidget* Container::lineLayer() {
  if (!lineLayer_) lineLayer_ = new LineLayer(host());
  return lineLayer_;
}

void Container::keepLinesOnTop() {
  if (lineLayer_) static_cast<LineLayer*>(lineLayer_.data())->raiseSoon();
}

LineShape::LineShape(Container& parent, Key key)
    : Component(parent.form(), std::move(key)), layer_(parent.lineLayer()) {
  layer()->add(this);
}

LineShape::~LineShape() {
  // layer_ is null when the container's widget was destroyed first and took the layer with it.
  if (layer_) layer()->remove(this);
}

LineLayer* LineShape::layer() const { return static_cast<LineLayer*>(layer_.data()); }

QPoint LineShape::pixelStart() const { return {form().toPixels(x1_), form().toPixels(y1_)}; }
QPoint LineShape::pixelEnd() const { return {form().toPixels(x2_), form().toPixels(y2_)}; }

QRect LineShape::pixelBounds() const {
  // Half the pen's width plus one spare pixel on each side: width 1 gives a margin of 1, width 5 a
  // margin of 3.
  const int m = width_ / 2 + 1;
  return QRect(pixelStart(), pixelEnd()).normalized().adjusted(-m, -m, m, m);
}

template <class Change>
void LineShape::change(Change&& apply) {
  // The old area must be taken before apply() alters the ends or the width, or the line's former
  // pixels could stay on screen.
  if (layer_) layer()->changing(this, pixelBounds());
  apply();
}

void LineShape::setX1(double v) {
  if (v != x1_) change([&] { x1_ = v; });
}
void LineShape::setY1(double v) {
  if (v != y1_) change([&] { y1_ = v; });
}
void LineShape::setX2(double v) {
  if (v != x2_) change([&] { x2_ = v; });
}
void LineShape::setY2(double v) {
  if (v != y2_) change([&] { y2_ = v; });
}

void LineShape::setBorderColor(ColorRef c) {
  if (c != color_) change([&] { color_ = c; });
}

void LineShape::setBorderWidth(int width) {
  if (width < 1) throw RuntimeError(ErrInvalidValue);
  if (width != width_) change([&] { width_ = width; });
}

void LineShape::setBorderStyle(int style) {
  if (style < 0 || style > 6) throw RuntimeError(ErrInvalidValue);
  if (style != style_) change([&] { style_ = style; });
}

void LineShape::setVisible(bool visible) {
  if (visible != visible_) change([&] { visible_ = visible; });
}

}  // namespace forms
