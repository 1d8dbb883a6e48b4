/*
 * Builds menu entries, each backed by one QAction on a menu bar or in another entry's submenu.
 * Both constructors call place(), which creates that action, before setCaption() writes to it. The
 * submenu is made when the first child is constructed, and its opening then raises the parent's
 * Click. The setters keep their own copy of each value, which the getters return without asking
 * Qt.
 */
#include "forms/menu.h"

#include "forms/form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

MenuItem::MenuItem(MdiForm& form, Key key, const QString& caption) : Component(form, std::move(key)) {
  place(form.menuBar(), nullptr);
  setCaption(caption);
}

MenuItem::MenuItem(MenuItem& parent, Key key, const QString& caption) : Component(parent.form(), std::move(key)) {
  place(parent.ensureMenu(), &parent);
  setCaption(caption);
}

MenuItem::~MenuItem() {
  delete submenu_;
  delete action_;
}

void MenuItem::place(QWidget* container, MenuItem* parent) {
  parent_ = parent;
  container_ = container;
  action_ = new QAction(container);
  action_->setObjectName(objectName());
  QObject::connect(action_, &QAction::triggered, action_, [this] { triggered(); });

  // A new array member goes right after the last member already there.
  QAction* before = nullptr;
  if (Index() >= 0) {
    const QList<QAction*> actions = container->actions();
    qsizetype last = -1;
    for (Component* c : form().components()) {
      auto* item = dynamic_cast<MenuItem*>(c);
      if (item && item != this && item->parent_ == parent && item->Name() == Name() && item->action_) {
        last = std::max(last, actions.indexOf(item->action_));
      }
    }
    // In a menu showing A(0), A(1), Exit, a new A finds last = 1 and goes before Exit; if the
    // array ends the menu, before stays null and insertAction() appends.
    if (last >= 0 && last + 1 < actions.size()) before = actions[last + 1];
  }
  container->insertAction(before, action_);
}

QMenu* MenuItem::ensureMenu() {
  if (!submenu_) {
    submenu_ = new QMenu(container_);
    submenu_->setObjectName(objectName());
    action_->setMenu(submenu_);
    QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] { raise(Click); });
  }
  return submenu_;
}

void MenuItem::triggered() {
  // Qt toggles a checkable action before it reports the click: undo that.
  if (action_->isCheckable() && action_->isChecked() != checked_) action_->setChecked(checked_);
  raise(Click);
}

void MenuItem::setCaption(const QString& caption) {
  // caption_ starts out empty, so an empty caption is let through to reach the action at
  // construction.
  if (caption == caption_ && !caption.isEmpty()) return;
  caption_ = caption;
  const bool separator = caption == QLatin1String("-");
  action_->setSeparator(separator);
  action_->setText(separator ? QString() : caption);
}

void MenuItem::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // Checkable goes on before the tick and off after it, so an unticked item has nothing for a
  // click to toggle.
  if (checked) action_->setCheckable(true);
  action_->setChecked(checked);
  if (!checked) action_->setCheckable(false);
}

void MenuItem::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  action_->setEnabled(enabled);
}

void MenuItem::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  action_->setVisible(visible);
}

}  // namespace forms
