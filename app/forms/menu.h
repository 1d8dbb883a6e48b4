#pragma once
// MenuItem: an entry of an MdiForm's menu bar or of another item's submenu.
//
// Rules:
// - Caption uses "&" for the access key ("&&" for a literal "&"); the
//   caption "-" makes the item a separator line.
// - The check mark is program state: a click never toggles it. Only code
//   (usually the item's own Click handler) sets Checked, and code reads it as
//   a setting.
// - Click: when the user chooses the item; for an item with a submenu, when
//   the submenu is about to open (the moment to update its entries).
// - Items appear in creation order; a new member of a control array is
//   placed right after the last existing member of its array in the same
//   menu (as loading a menu array element does in the original).

#include "forms/component.h"

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace forms {

class MdiForm;

class MenuItem : public Component {
 public:
  /// An item on the menu bar of `form`.
  MenuItem(MdiForm& form, Key key, const QString& caption = {});
  /// An item in the submenu of `parent`.
  MenuItem(MenuItem& parent, Key key, const QString& caption = {});
  ~MenuItem() override;

  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);

  MenuItem* parentItem() const { return parent_; }
  QAction* action() const { return action_; }
  /// The submenu, null until the first child item is created.
  QMenu* menu() const { return submenu_; }

  std::function<void()> Click;

  struct Indexed {
    std::function<void(int index)> Click;
  };
  static void bindIndexed(MenuItem& member, const Indexed& shared, int index) {
    member.Click = detail::indexed(shared.Click, index);
  }

 private:
  void place(QWidget* container, MenuItem* parent);
  QMenu* ensureMenu();
  void triggered();

  MenuItem* parent_ = nullptr;
  QWidget* container_ = nullptr;
  QAction* action_ = nullptr;
  QMenu* submenu_ = nullptr;
  QString caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
};

}  // namespace forms
