/*
 * Mirrors a 32-bit range and value into a Qt scroll bar and turns the bar's signals into Change
 * and Scroll. The setters store the new state first, then push it to the widget with quiet_
 * raised, so that userMoved ignores the echo. User input takes the other way, through userMoved,
 * with dragStarted and dragEnded framing a thumb drag.
 */
#include "forms/scrollbar.h"

#include "forms/text.h"

#include <QScrollBar>

#include <algorithm>

namespace forms {

ScrollBar::ScrollBar(Container& parent, Key key, Qt::Orientation orientation) : Control(parent, std::move(key)) {
  bar_ = new QScrollBar(orientation, parent.host());
  applyRange();
  bar_->setSingleStep(smallChange_);
  bar_->setPageStep(largeChange_);
  QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this](int v) { userMoved(v); });
  QObject::connect(bar_, &QScrollBar::sliderPressed, bar_, [this] { dragStarted(); });
  QObject::connect(bar_, &QScrollBar::sliderReleased, bar_, [this] { dragEnded(); });
  attach(bar_);
}

std::int32_t ScrollBar::clamp(std::int32_t v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

void ScrollBar::applyRange() {
  ++quiet_;
  // With Min 10 and Max 0 the mapped ends are -11 and -1, an ascending range for Qt. setRange can
  // itself move the bar's value and signal it, so quiet_ must be raised before this call.
  bar_->setRange(std::min(toQt(min_), toQt(max_)), std::max(toQt(min_), toQt(max_)));
  bar_->setValue(toQt(value_));
  --quiet_;
}

void ScrollBar::setMin(std::int32_t min) {
  if (min == min_) return;
  min_ = min;
  value_ = clamp(value_);
  applyRange();
}

void ScrollBar::setMax(std::int32_t max) {
  if (max == max_) return;
  max_ = max;
  value_ = clamp(value_);
  applyRange();
}

void ScrollBar::setValue(std::int32_t value) {
  value = clamp(value);
  if (value == value_) return;
  value_ = value;
  ++quiet_;
  bar_->setValue(toQt(value));
  --quiet_;
  // Raised last, when value_, the bar and quiet_ are settled, so a handler can call setValue
  // again.
  raise(Change);
}

void ScrollBar::setValue(double value) { setValue(CLng(value)); }

void ScrollBar::setSmallChange(std::int32_t step) {
  if (step < 1) throw RuntimeError(ErrInvalidValue);
  if (step == smallChange_) return;
  smallChange_ = step;
  bar_->setSingleStep(step);
}

void ScrollBar::setLargeChange(std::int32_t step) {
  if (step < 1) throw RuntimeError(ErrInvalidValue);
  if (step == largeChange_) return;
  largeChange_ = step;
  bar_->setPageStep(step);
}

void ScrollBar::userMoved(int qtValue) {
  if (quiet_) return;
  const std::int32_t value = fromQt(qtValue);
  if (value == value_) return;
  value_ = value;
  raise(bar_->isSliderDown() ? Scroll : Change);
}

void ScrollBar::dragStarted() { dragStart_ = value_; }

void ScrollBar::dragEnded() {
  if (value_ != dragStart_) raise(Change);
}

}  // namespace forms
