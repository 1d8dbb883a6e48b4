/*
 * Carries the state and widget plumbing that form components share. A component enrols with its
 * form on construction and withdraws on destruction. A kind's constructor hands its widget to
 * attach, which must come before the property accessors are used, since they go straight to that
 * widget. Geometry setters funnel through Move and applyGeometry to the container's placeChild, so
 * a container can override placement; showing goes through showChild likewise. The mouse relay
 * keeps two flags between Qt events to decide whether a release is also a click.
 */
#include "forms/component.h"

#include "forms/fonts.h"
#include "forms/form.h"

#include <QMouseEvent>


namespace forms {
namespace {

// The codes add up: left and right held together give 1 + 2 = 3.
int buttonCode(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

QString Key::objectName() const {
  return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The name is built from key_, not key, which has been moved from by then; this needs key_
// declared before objectName_. Only the Component part exists when enroll receives the pointer.
Component::Component(Form& form, Key key) : form_(form), key_(std::move(key)), objectName_(key_.objectName()) {
  form_.enroll(this);
}

Component::~Component() { form_.withdraw(this); }

// ---- Control ----------------------------------------------------------------

Control::Control(Container& parent, Key key) : Component(parent.form(), std::move(key)), parent_(parent) {}

Control::~Control() {
  // widget_ is a QPointer, so it is null when Qt has already deleted the widget along with its
  // parent.
  if (widget_) {
    // The kind's own part is gone: nothing the widget says may reach it now.
    widget_->blockSignals(true);
    // The container is told while the widget still exists, so an override of removeChild can use
    // it.
    parent_.removeChild(*this);
    delete widget_.data();
  }
}

void Control::attach(QWidget* widget) {
  widget_ = widget;
  widget->setObjectName(objectName());
  parent_.adopt(*this);
  parent_.showChild(*this, true);
}

void Control::setVisible(bool visible) {
  // Compares the control's own flag, not the widget's state: a widget inside a hidden frame
  // reports that it is not visible.
  if (visible == visible_) return;
  visible_ = visible;
  parent_.showChild(*this, visible);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  widget_->setEnabled(enabled);
}

double Control::Left() const { return form().fromPixels(widget_->x()); }
double Control::Top() const { return form().fromPixels(widget_->y()); }
double Control::Width() const { return form().fromPixels(widget_->width()); }
double Control::Height() const { return form().fromPixels(widget_->height()); }

void Control::setLeft(double v) { Move(v); }
void Control::setTop(double v) { Move(Left(), v); }
void Control::setWidth(double v) { Move(Left(), Top(), v); }
void Control::setHeight(double v) { Move(Left(), Top(), Width(), v); }

void Control::Move(double left, std::optional<double> top, std::optional<double> width,
                   std::optional<double> height) {
  QRect r = widget_->geometry();
  const Form& f = form();
  r.moveTo(f.toPixels(left), top ? f.toPixels(*top) : r.y());
  if (width) r.setWidth(std::max(0, f.toPixels(*width)));
  if (height) r.setHeight(std::max(0, f.toPixels(*height)));
  // Applied last to override both the requested and the current height: with a fixed height of 21,
  // asking for 40 pixels still gives 21.
  if (const int fixed = fixedHeight(); fixed > 0) r.setHeight(fixed);
  applyGeometry(r);
}

void Control::applyGeometry(QRect px) {
  if (px == widget_->geometry()) return;
  parent_.placeChild(*this, px);
}

QString Control::ToolTipText() const { return widget_->toolTip(); }

void Control::setToolTipText(const QString& text) {
  if (text != widget_->toolTip()) widget_->setToolTip(text);
}

ColorRef Control::ForeColor() const { return fromQColor(widget_->palette().color(widget_->foregroundRole())); }

void Control::setForeColor(ColorRef c) {
  if (c == ForeColor()) return;
  QPalette p = widget_->palette();
  p.setColor(widget_->foregroundRole(), toQColor(c));
  widget_->setPalette(p);
}

ColorRef Control::BackColor() const { return fromQColor(widget_->palette().color(widget_->backgroundRole())); }

void Control::setBackColor(ColorRef c) {
  // An equal colour alone is not enough to stop here: it may be inherited, and without
  // autoFillBackground the widget need not paint it.
  if (c == BackColor() && widget_->autoFillBackground()) return;
  QPalette p = widget_->palette();
  p.setColor(widget_->backgroundRole(), toQColor(c));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

QString Control::FontName() const { return widget_->font().family(); }
double Control::FontSize() const { return widget_->font().pointSizeF(); }
bool Control::FontBold() const { return widget_->font().bold(); }

void Control::setFontName(const QString& family) { applyFont(designFace(widget_->font(), family)); }

void Control::setFontSize(double points) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(points > 0)) throw RuntimeError(ErrInvalidValue);
  QFont f = widget_->font();
  f.setPointSizeF(points);
  applyFont(f);
}

void Control::setFontBold(bool bold) {
  QFont f = widget_->font();
  f.setBold(bold);
  applyFont(f);
}

void Control::applyFont(const QFont& font) {
  if (font == widget_->font()) return;
  widget_->setFont(font);
  // Passing just the left makes Move ask fixedHeight again, which must happen after setFont.
  if (fixedHeight() > 0) Move(Left());  // a height that follows the font
}

void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void Control::ZOrder(int position) {
  if (position == 0) widget_->raise();
  else widget_->lower();
  parent_.keepLinesOnTop();
}

void Control::Refresh() { widget_->update(); }

// ---- Mouse relay ------------------------------------------------------------

namespace detail {

void MouseRelay::press(Form& form, const MouseEvents& e, QMouseEvent* event, double scale) {
  // Noted before the handler test, so that a control without a MouseDown handler still gets its
  // Click on release.
  pressed_ = true;
  secondClick_ = false;
  if (!e.MouseDown) return;
  const QPointF p = event->position() * scale;
  BusyScope busy(form);
  raiseEvent(e.MouseDown, buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void MouseRelay::move(Form& form, const MouseEvents& e, QMouseEvent* event, double scale) {
  if (!e.MouseMove) return;
  const QPointF p = event->position() * scale;
  BusyScope busy(form);
  raiseEvent(e.MouseMove, buttonCode(event->buttons()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void MouseRelay::release(Form& form, const MouseEvents& e, QMouseEvent* event, double scale, const QRect& area) {
  // Decided before the flags are cleared. Press, release, double click, release gives MouseDown,
  // MouseUp, Click, DblClick, MouseUp: the last release finds secondClick_ set and adds no Click.
  const bool click = pressed_ && !secondClick_ && area.contains(event->position().toPoint());
  pressed_ = false;
  secondClick_ = false;
  const QPointF p = event->position() * scale;
  // One scope spans both handlers, so a form unloaded in MouseUp still exists when Click is
  // raised.
  BusyScope busy(form);
  raiseEvent(e.MouseUp, buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
  if (click) raiseEvent(e.Click);
}

void MouseRelay::doubleClick(Form& form, const MouseEvents& e) {
  pressed_ = true;
  secondClick_ = true;
  BusyScope busy(form);
  raiseEvent(e.DblClick);
}

}  // namespace detail

// ---- Container --------------------------------------------------------------

void Container::adopt(Control&) { keepLinesOnTop(); }

void Container::placeChild(Control& control, QRect px) { control.widget()->setGeometry(px); }

void Container::showChild(Control& control, bool visible) {
  // A widget made while its window has not been shown yet is shown with the
  // window: showing it here would only cost time. isHidden() tells the cases
  // that need a call.
  QWidget* w = control.widget();
  if (visible == w->isHidden()) w->setVisible(visible);
}

void Container::removeChild(Control&) {}

}  // namespace forms
