/*
 * Wraps Qt's tool bar and status bar behind buttons and panels counted from 1. A button pairs a
 * QAction with a pressed value held by the program; a click arrives through the action's triggered
 * signal, which restores that value and then raises ButtonClick. A control placed on the toolbar
 * gets an action as well, and controls_ ties the two together for later showing and removal. The
 * text setters compare first, so an unchanged text does not touch the widget.
 */
#include "forms/bars.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace forms {

namespace {
constexpr int ErrIndexOutOfBounds = 35600;
constexpr int ErrElementNotFound = 35601;
}  // namespace

// ---- ToolbarButton ----------------------------------------------------------

QString ToolbarButton::Caption() const { return action_->text(); }
void ToolbarButton::setCaption(const QString& caption) {
  if (caption != action_->text()) action_->setText(caption);
}
QString ToolbarButton::ToolTipText() const { return action_->toolTip(); }
void ToolbarButton::setToolTipText(const QString& text) {
  if (text != action_->toolTip()) action_->setToolTip(text);
}

void ToolbarButton::setValue(int value) {
  if (value != 0 && value != 1) throw RuntimeError(ErrInvalidValue);
  if (value == value_) return;
  value_ = value;
  // A check shows only on a checkable action, so pressing makes it checkable first. Releasing
  // unchecks before dropping checkable, which leaves a released button as a plain one that a click
  // cannot toggle.
  if (value) action_->setCheckable(true);
  action_->setChecked(value == 1);
  if (!value) action_->setCheckable(false);
}

bool ToolbarButton::Visible() const { return action_->isVisible(); }
void ToolbarButton::setVisible(bool visible) {
  if (visible != action_->isVisible()) action_->setVisible(visible);
}
bool ToolbarButton::Enabled() const { return action_->isEnabled(); }
void ToolbarButton::setEnabled(bool enabled) {
  if (enabled != action_->isEnabled()) action_->setEnabled(enabled);
}
void ToolbarButton::setImage(const QIcon& image) { action_->setIcon(image); }

// ---- Toolbar ----------------------------------------------------------------

Toolbar::Toolbar(Container& parent, Key key) : Control(parent, std::move(key)) {
  bar_ = new QToolBar(parent.host());
  bar_->setMovable(false);
  bar_->setFloatable(false);
  bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  attach(bar_);
}

Toolbar::~Toolbar() = default;

ToolbarButton& Toolbar::addButton(const QString& key, const QString& caption, const QString& toolTip,
                                  const QIcon& image) {
  auto* action = bar_->addAction(image, caption.isEmpty() ? key : caption);
  action->setToolTip(toolTip);
  action->setObjectName(key);
  // ButtonCount() is read before the append, so the first button gets index 1. Each button has its
  // own allocation, so the pointer captured below stays valid when the vector grows.
  buttons_.push_back(std::unique_ptr<ToolbarButton>(new ToolbarButton(ButtonCount() + 1, key, action)));
  ToolbarButton* button = buttons_.back().get();
  QObject::connect(action, &QAction::triggered, action, [this, button] {
    // The pressed state is the program's: undo the toggle Qt makes on a click.
    if (button->action_->isCheckable() && button->action_->isChecked() != (button->value_ == 1)) {
      // setChecked emits toggled but not triggered, so this does not run the handler again.
      button->action_->setChecked(button->value_ == 1);
    }
    // Raised after the restore, so a setValue made by the ButtonClick handler is not undone.
    raise(ButtonClick, *button);
  });
  return *button;
}

ToolbarButton& Toolbar::Buttons(int index) const {
  if (index < 1 || index > ButtonCount()) throw RuntimeError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
  return *buttons_[index - 1];
}

// Keys are compared exactly, case included; with duplicate keys the button added first wins.
ToolbarButton& Toolbar::Buttons(const QString& key) const {
  for (const auto& b : buttons_) {
    if (b->Key() == key) return *b;
  }
  throw RuntimeError(ErrElementNotFound, QStringLiteral("Element not found"));
}

// Matches by the control's address; null means the control was never adopted or is already
// removed, so callers must check.
QAction* Toolbar::actionOf(const Control& control) const {
  for (const auto& [c, a] : controls_) {
    if (c == &control) return a;
  }
  return nullptr;
}

void Toolbar::adopt(Control& control) { controls_.emplace_back(&control, bar_->addWidget(control.widget())); }

// Only the size is used, since the tool bar's layout decides the position.
void Toolbar::placeChild(Control& control, QRect px) { control.widget()->setFixedSize(px.size()); }

// A tool bar shows and hides an added widget through its action, so the visibility is set there
// and not on the widget.
void Toolbar::showChild(Control& control, bool visible) {
  if (QAction* a = actionOf(control)) a->setVisible(visible);
}

void Toolbar::removeChild(Control& control) {
  QAction* a = actionOf(control);
  if (!a) return;
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(), [&](const auto& p) { return p.first == &control; }),
                  controls_.end());
  control.widget()->setParent(nullptr);  // keep the widget out of the action's deletion
  bar_->removeAction(a);
  delete a;
}

// ---- StatusBar --------------------------------------------------------------

StatusBar::StatusBar(Container& parent, Key key) : Control(parent, std::move(key)) {
  bar_ = new QStatusBar(parent.host());
  bar_->setSizeGripEnabled(false);
  simple_ = new QLabel(bar_);
  // Plain text keeps QLabel from rendering a text that looks like markup.
  simple_->setTextFormat(Qt::PlainText);
  bar_->addWidget(simple_, 1);
  // style_ starts at 0, so the simple text stays hidden until setStyle(1).
  simple_->hide();
  attach(bar_);
}

void StatusBar::setStyle(int style) {
  if (style != 0 && style != 1) throw RuntimeError(ErrInvalidValue);
  if (style == style_) return;
  style_ = style;
  simple_->setVisible(style == 1);
  for (QLabel* p : panels_) p->setVisible(style == 0);
}

QString StatusBar::SimpleText() const { return simple_->text(); }

void StatusBar::setSimpleText(const QString& text) {
  if (text != simple_->text()) simple_->setText(text);
}

int StatusBar::addPanel(const QString& text) {
  auto* label = new QLabel(text, bar_);
  label->setTextFormat(Qt::PlainText);
  bar_->addWidget(label);
  // A panel added while the simple text is showing stays hidden until setStyle(0) reveals it.
  label->setVisible(style_ == 0);
  panels_.push_back(label);
  return PanelCount();
}

QLabel* StatusBar::panel(int index) const {
  if (index < 1 || index > PanelCount()) throw RuntimeError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
  return panels_[index - 1];
}

QString StatusBar::PanelText(int index) const { return panel(index)->text(); }

void StatusBar::setPanelText(int index, const QString& text) {
  QLabel* p = panel(index);
  if (text != p->text()) p->setText(text);
}

}  // namespace forms
