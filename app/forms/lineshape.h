#pragma once
// LineShape: the original's line control, a line between (X1, Y1) and
// (X2, Y2) in the scale unit of its form, relative to its container.
//
// Rules:
// - Lines are drawn on a transparent layer above all other controls of their
//   container, and are transparent to the mouse: a press on a line reaches
//   the control or the form beneath it.
// - Moving a line or changing its look repaints only its old and its new
//   area; setting a property to its current value repaints nothing.
// - BorderStyle: 0 transparent, 1 solid (the default), 2 dash, 3 dot,
//   4 dash-dot, 5 dash-dot-dot, 6 inside solid; lines wider than 1 pixel are
//   solid. A line has no events.

#include "forms/component.h"

namespace forms {

class LineLayer;

class LineShape : public Component {
 public:
  LineShape(Container& parent, Key key);
  ~LineShape() override;

  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  void setX1(double v);
  void setY1(double v);
  void setX2(double v);
  void setY2(double v);

  ColorRef BorderColor() const { return color_; }
  void setBorderColor(ColorRef c);
  /// In pixels.
  int BorderWidth() const { return width_; }
  void setBorderWidth(int width);
  int BorderStyle() const { return style_; }
  void setBorderStyle(int style);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);

  /// The end points in pixels of the container.
  QPoint pixelStart() const;
  QPoint pixelEnd() const;
  /// The area the line covers, in pixels of the container.
  QRect pixelBounds() const;

 private:
  friend class LineLayer;
  template <class Change>
  void change(Change&& apply);

  LineLayer* layer() const;
  QPointer<QWidget> layer_;
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  ColorRef color_ = 0;
  int width_ = 1;
  int style_ = 1;
  bool visible_ = true;
};

}  // namespace forms
