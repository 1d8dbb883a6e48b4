#pragma once
// The base of everything a form holds by name (Component), of the controls
// that are widgets (Control), and of the things that hold controls
// (Container: forms, frames, the toolbar).
//
// Rules that bind every kind:
// - A component has a name and an optional index (a member of a control
//   array); its key is "Name" or "Name(index)", which is also the Qt
//   objectName of its widget ("Label12", "Combo1(2)"), and its form finds it
//   by name and index (Form::component, Form::control, Form::find).
// - The form owns its components: they are deleted with it. A component may
//   also be deleted earlier (a control-array member unloaded); it then leaves
//   its form's lookup.
// - Events are public std::function members that the window assigns
//   (HScroll1->Change = [this] { HScroll1_Change(); }). Setting a value from
//   code runs the same handler a user change runs, synchronously, before the
//   setter returns; each kind's header says when a set to the unchanged value
//   raises nothing. Qt's own signals never reach a handler directly.
// - Every handler runs through raiseEvent: an exception escaping it becomes a
//   message box and the program goes on.
// - Positions and sizes are in the scale unit of the control's form (twips or
//   pixels, Form::ScaleMode), relative to the control's container.
// - Setting a property to the value it already has does not touch the widget.

#include "forms/runtime.h"

#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMouseEvent;

namespace forms {

class Container;
class Control;
class Form;

/// A component's name and, for a member of a control array, its index.
struct Key {
  Key(const char* name) : name(QString::fromUtf8(name)) {}
  Key(QString name, int index = -1) : name(std::move(name)), index(index) {}

  /// "Name" or "Name(index)".
  QString objectName() const;

  QString name;
  int index = -1;
};

namespace detail {
// Counts the handlers running on a form, so that a form unloaded from its
// own handler is deleted only after the handler has returned.
void formBusy(Form& form, int delta);
// Turns a control array's shared handler into one member's handler.
template <class... A>
std::function<void(A...)> indexed(const std::function<void(int, A...)>& shared, int index) {
  return [&shared, index](A... args) {
    if (shared) shared(index, std::forward<A>(args)...);
  };
}

struct BusyScope {
  explicit BusyScope(Form& f) : form(f) { formBusy(form, 1); }
  ~BusyScope() { formBusy(form, -1); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  Form& form;
};
}  // namespace detail

/// Anything a form holds by name: controls, menu items, timers, line shapes,
/// the common dialog.
class Component {
 public:
  Component(Form& form, Key key);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const QString& Name() const { return key_.name; }
  /// The index within its control array, -1 for a single component.
  int Index() const { return key_.index; }
  /// "Name" or "Name(index)".
  const QString& objectName() const { return objectName_; }
  Form& form() const { return form_; }

  const QString& Tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  /// Handlers shared by the members of a control array, each receiving the
  /// member's index first. Kinds with events declare their own.
  struct Indexed {};
  template <class T>
  static void bindIndexed(T&, Indexed&, int) {}

 protected:
  /// Runs an event handler of this component (see raiseEvent).
  template <class... Params, class... Args>
  void raise(const std::function<void(Params...)>& handler, Args&&... args) const {
    if (!handler) return;
    detail::BusyScope busy(form_);
    raiseEvent(handler, std::forward<Args>(args)...);
  }

 private:
  Form& form_;
  Key key_;
  QString objectName_;
  QString tag_;
};

/// Mouse events in the original's form: Button is the button that went down
/// or up (1 left, 2 right, 4 middle; for MouseMove the set of buttons held),
/// Shift the keys held (1 shift, 2 ctrl, 4 alt), x and y the pointer in the
/// control's scale unit. A click gives MouseDown, MouseUp, Click; the second
/// press of a double click gives DblClick instead of MouseDown, and no Click.
struct MouseEvents {
  std::function<void(int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
  std::function<void()> Click, DblClick;
};

namespace detail {
// Turns a widget's Qt mouse events into MouseEvents; `scale` converts pixels
// into the events' unit.
class MouseRelay {
 public:
  void press(Form& form, const MouseEvents& e, QMouseEvent* event, double scale);
  void move(Form& form, const MouseEvents& e, QMouseEvent* event, double scale);
  void release(Form& form, const MouseEvents& e, QMouseEvent* event, double scale, const QRect& area);
  void doubleClick(Form& form, const MouseEvents& e);

 private:
  bool pressed_ = false;
  bool secondClick_ = false;
};
}  // namespace detail

/// MouseEvents of a control-array member, each receiving the index first.
struct IndexedMouseEvents {
  std::function<void(int index, int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
  std::function<void(int index)> Click, DblClick;
  void bind(MouseEvents& member, int index) const {
    member.MouseDown = detail::indexed(MouseDown, index);
    member.MouseMove = detail::indexed(MouseMove, index);
    member.MouseUp = detail::indexed(MouseUp, index);
    member.Click = detail::indexed(Click, index);
    member.DblClick = detail::indexed(DblClick, index);
  }
};

/// A control that is a widget.
class Control : public Component {
 public:
  Control(Container& parent, Key key);
  ~Control() override;

  /// The control's widget, for what the runtime does not cover.
  QWidget* widget() const { return widget_; }
  Container& container() const { return parent_; }

  /// The control's own flag: true while it is not hidden, also while its
  /// form or frame is hidden.
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void setLeft(double v);
  void setTop(double v);
  void setWidth(double v);
  void setHeight(double v);
  /// Moves and sizes in one step; omitted values stay.
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});

  QString ToolTipText() const;
  void setToolTipText(const QString& text);

  ColorRef ForeColor() const;
  virtual void setForeColor(ColorRef c);
  ColorRef BackColor() const;
  virtual void setBackColor(ColorRef c);

  /// The design face's name; the widget shows the face it is mapped onto
  /// (forms/fonts.h).
  QString FontName() const;
  void setFontName(const QString& family);
  /// In points.
  double FontSize() const;
  void setFontSize(double points);
  bool FontBold() const;
  void setFontBold(bool bold);

  void SetFocus();
  /// 0 brings the control in front of its siblings, 1 sends it behind them.
  void ZOrder(int position = 0);
  /// Schedules a repaint.
  void Refresh();

 protected:
  /// Called once by each kind's constructor with its widget, created with
  /// container().host() as parent.
  void attach(QWidget* widget);
  /// The height in pixels that a kind keeps whatever a move asks (a list's
  /// follows its font); 0 for any height.
  virtual int fixedHeight() const { return 0; }

 private:
  void applyGeometry(QRect px);
  void applyFont(const QFont& font);

  Container& parent_;
  QPointer<QWidget> widget_;
  bool visible_ = true;
  bool enabled_ = true;
};

/// What holds controls: a form, a frame, the toolbar.
class Container {
 public:
  virtual ~Container() = default;
  virtual Form& form() = 0;
  /// The widget the controls' widgets are children of.
  virtual QWidget* host() const = 0;

  /// The transparent layer on top of the host on which line shapes are
  /// drawn; created with the first line.
  QWidget* lineLayer();
  QWidget* existingLineLayer() const { return lineLayer_; }
  /// Puts the line layer back on top of the controls (done before the next
  /// paint, once however many controls were added).
  void keepLinesOnTop();

 protected:
  friend class Control;
  /// Places a new control's widget; a toolbar appends it instead.
  virtual void adopt(Control& control);
  virtual void placeChild(Control& control, QRect px);
  virtual void showChild(Control& control, bool visible);
  virtual void removeChild(Control& control);

 private:
  QPointer<QWidget> lineLayer_;
};

}  // namespace forms
