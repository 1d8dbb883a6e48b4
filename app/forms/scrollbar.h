#pragma once
// ScrollBar: horizontal or vertical, with the original's Min/Max/Value and
// its Change and Scroll events. It also stands for the "Forms 2.0" scroll
// bar: both have 32-bit values and the same events.
//
// Rules:
// - Min may be greater than Max: the bar then runs from Min at its left (top)
//   end down to Max at its right (bottom) end, and the arrow towards Max
//   still moves the value towards Max.
// - Value set by code: a value outside the range is clamped into it (the
//   original raised "Invalid property value"); when the value that results
//   differs from the current one, Change is raised before the setter returns,
//   otherwise nothing happens. A fractional value (the double overload) is
//   rounded to the nearest whole number, halves to even, first.
// - The user: a click on an arrow or the track (or a key, or the wheel) that
//   moves the value raises Change; while the thumb is dragged every move
//   raises Scroll (Value already holds the new position), and releasing the
//   thumb raises Change once when the value differs from where the drag
//   began.
// - Changing Min or Max so that Value falls outside the new range moves Value
//   to the nearest end silently: no Change with a clamped value is ever
//   raised by a range change.
// - SmallChange is the arrow step, LargeChange the track step (both >= 1,
//   else RuntimeError 380).

#include "forms/component.h"

#include <cstdint>
#include <functional>

class QScrollBar;

namespace forms {

class ScrollBar : public Control {
 public:
  ScrollBar(Container& parent, Key key, Qt::Orientation orientation);

  std::int32_t Min() const { return min_; }
  std::int32_t Max() const { return max_; }
  void setMin(std::int32_t min);
  void setMax(std::int32_t max);
  std::int32_t Value() const { return value_; }
  void setValue(std::int32_t value);
  void setValue(double value);
  std::int32_t SmallChange() const { return smallChange_; }
  std::int32_t LargeChange() const { return largeChange_; }
  void setSmallChange(std::int32_t step);
  void setLargeChange(std::int32_t step);

  std::function<void()> Change;
  std::function<void()> Scroll;

  struct Indexed {
    std::function<void(int index)> Change;
    std::function<void(int index)> Scroll;
  };
  static void bindIndexed(ScrollBar& member, const Indexed& shared, int index) {
    member.Change = detail::indexed(shared.Change, index);
    member.Scroll = detail::indexed(shared.Scroll, index);
  }

 private:
  // Qt's bar always runs low to high; a reversed range maps value v to ~v.
  bool reversed() const { return min_ > max_; }
  int toQt(std::int32_t v) const { return reversed() ? ~v : v; }
  std::int32_t fromQt(int v) const { return reversed() ? ~v : v; }
  std::int32_t clamp(std::int32_t v) const;
  void applyRange();
  void userMoved(int qtValue);
  void dragStarted();
  void dragEnded();

  QScrollBar* bar_;
  std::int32_t min_ = 0;
  std::int32_t max_ = 32767;
  std::int32_t value_ = 0;
  std::int32_t smallChange_ = 1;
  std::int32_t largeChange_ = 1;
  std::int32_t dragStart_ = 0;
  int quiet_ = 0;
};

}  // namespace forms
