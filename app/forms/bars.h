#pragma once
// Toolbar (with its buttons) and StatusBar. On an MdiForm they are the main
// window's toolbar and status bar; on another form they sit where they are
// placed.
//
// Toolbar rules:
// - Buttons and controls appear in creation order: addButton appends a
//   button, and a control created with the toolbar as its parent (text boxes,
//   scroll bars) is appended after what is there. Such a control takes its
//   Width/Height; its Left/Top follow from the order.
// - ButtonClick(button) is the one event of all buttons, raised when the
//   user clicks an enabled button.
// - A button's Value (0 released, 1 pressed) is program state, like a menu
//   check mark: a click never changes it; code sets it.
// - Buttons are numbered from 1, as in the original (Buttons(2) is the
//   second button); Buttons(key) finds one by its key. An index or key that
//   is not there raises RuntimeError 35600 / 35601.

#include "forms/component.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace forms {

class Toolbar;

class ToolbarButton {
 public:
  /// 1-based position.
  int Index() const { return index_; }
  const QString& Key() const { return key_; }
  QString Caption() const;
  void setCaption(const QString& caption);
  QString ToolTipText() const;
  void setToolTipText(const QString& text);
  /// 0 released, 1 pressed.
  int Value() const { return value_; }
  void setValue(int value);
  bool Visible() const;
  void setVisible(bool visible);
  bool Enabled() const;
  void setEnabled(bool enabled);
  void setImage(const QIcon& image);

  QAction* action() const { return action_; }

 private:
  friend class Toolbar;
  ToolbarButton(int index, QString key, QAction* action) : index_(index), key_(std::move(key)), action_(action) {}
  int index_;
  QString key_;
  QAction* action_;
  int value_ = 0;
};

class Toolbar : public Control, public Container {
 public:
  Toolbar(Container& parent, Key key);
  ~Toolbar() override;

  Form& form() override { return Control::form(); }
  QWidget* host() const override { return widget(); }

  ToolbarButton& addButton(const QString& key, const QString& caption = {}, const QString& toolTip = {},
                           const QIcon& image = {});
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  ToolbarButton& Buttons(int index) const;
  ToolbarButton& Buttons(const QString& key) const;

  std::function<void(ToolbarButton& button)> ButtonClick;

 protected:
  void adopt(Control& control) override;
  void placeChild(Control& control, QRect px) override;
  void showChild(Control& control, bool visible) override;
  void removeChild(Control& control) override;

 private:
  QAction* actionOf(const Control& control) const;
  QToolBar* bar_;
  std::vector<std::unique_ptr<ToolbarButton>> buttons_;
  std::vector<std::pair<const Control*, QAction*>> controls_;
};

/// A status bar with a simple text (Style 1) or numbered panels (Style 0,
/// panels from 1).
class StatusBar : public Control {
 public:
  StatusBar(Container& parent, Key key);

  /// 0 panels, 1 the simple text alone.
  int Style() const { return style_; }
  void setStyle(int style);
  QString SimpleText() const;
  void setSimpleText(const QString& text);

  /// Appends a panel and returns its 1-based index.
  int addPanel(const QString& text = {});
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int index) const;
  void setPanelText(int index, const QString& text);

 private:
  QLabel* panel(int index) const;
  QStatusBar* bar_;
  QLabel* simple_;
  std::vector<QLabel*> panels_;
  int style_ = 0;
};

}  // namespace forms
