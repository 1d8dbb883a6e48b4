#pragma once
// Windows: Form (a window class base) and MdiForm (the main-window kind that
// holds child forms), the Load and Unload statements, and deferred disposal.
//
// A window class derives from Form, creates its controls in its constructor
// (as members initialised with new: the form owns them) and assigns its
// handlers there:
//
//   class Form2 : public forms::Form {
//    public:
//     Form2() : Form("Form2") { Combo7->Click = [this] { Combo7_Click(); }; }
//     forms::ComboBox* Combo7 = new forms::ComboBox(*this, "Combo7", forms::ComboBox::DropDownList);
//   };
//
// Life of a form:
// - constructed: controls exist with their design values; not loaded, hidden;
// - Load (the statement forms::Load, or the first Show): raises Load once;
// - Show(modal) / Hide() / setVisible: shown or hidden; every show calls the
//   dialog service's formShown hook; a modal show runs a local event loop
//   until the form is hidden or unloaded;
// - Unload (the statement forms::Unload, or the user closing the window):
//   QueryUnload(cancel, mode), then Unload(cancel); either may cancel. An
//   unloaded form is hidden and can be loaded again; its controls keep their
//   values. Deleting it is its owner's business: Instance<T> (instance.h)
//   builds a fresh one at the next use, and disposeLater deletes a form once
//   none of its handlers is running.
//
// Hosting: a form is a free top-level window, or, constructed with an
// MdiForm as parent, a child window inside it; the same class works in both.
// Left/Top/Width/Height are the outer frame in twips (for a child, its frame
// inside the MDI area); ScaleWidth/ScaleHeight the client area in the form's
// scale unit, which is also the unit of its controls' positions.
//
// In a member function of a form, the events Load and Unload hide the
// statements of the same name: write forms::Unload(*this).

#include "forms/component.h"

#include <QHash>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QMainWindow;
class QMdiArea;
class QMenuBar;
class QMdiSubWindow;

namespace forms {

class MdiForm;
namespace detail {
struct FormEvents;
}

/// The unit of a form's ScaleWidth/ScaleHeight and of its controls' positions.
enum class ScaleUnit { Twips = 1, Pixels = 3 };

enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

/// Why a form is being unloaded (QueryUnload's second argument).
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbFormMDIForm = 4 };

/// A window class base.
class Form : public Container, public MouseEvents {
 public:
  /// A free top-level window, or with `mdiParent` a child window of it.
  explicit Form(const QString& name, MdiForm* mdiParent = nullptr);
  ~Form() override;

  const QString& Name() const { return name_; }
  MdiForm* mdiParent() const { return mdiParent_; }

  Form& form() override { return *this; }
  /// The client area: the parent of the controls' widgets.
  QWidget* host() const override { return client_; }
  /// The outer window: the top-level window, or the child frame in the MDI area.
  QWidget* window() const { return window_; }

  // ---- Lookup -------------------------------------------------------------
  /// The component named `name` (with `index` for an array member), or null.
  Component* component(const QString& name, int index = -1) const;
  /// The widget control named `name`, or null.
  Control* control(const QString& name, int index = -1) const;
  /// The component of kind T named `name`, or null when absent or of another kind.
  template <class T>
  T* find(const QString& name, int index = -1) const {
    return dynamic_cast<T*>(component(name, index));
  }
  /// All components in creation order.
  const std::vector<Component*>& components() const { return components_; }

  // ---- Properties -----------------------------------------------------------
  QString Caption() const;
  void setCaption(const QString& caption);

  /// Outer frame, twips.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void setLeft(double twips);
  void setTop(double twips);
  void setWidth(double twips);
  void setHeight(double twips);
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});

  ScaleUnit ScaleMode() const { return scale_; }
  void setScaleMode(ScaleUnit unit) { scale_ = unit; }
  /// A length in the scale unit as whole pixels (halves to even), and back.
  int toPixels(double v) const;
  double fromPixels(double px) const;
  /// Client area in the scale unit.
  double ScaleWidth() const;
  double ScaleHeight() const;

  /// 0 normal, 1 minimised, 2 maximised.
  int WindowState() const;
  void setWindowState(int state);

  /// The form's own flag: shown and not hidden since (minimised counts as shown).
  bool Visible() const;
  /// True shows the form modeless (loading it first), false hides it.
  void setVisible(bool visible);
  void Show(bool modal = false);
  void Hide();
  bool isLoaded() const { return loaded_; }
  /// True while one of its handlers runs or it waits in a modal show: the
  /// form must not be deleted now (see disposeLater).
  bool inUse() const { return busy_ > 0 || modalLoop_ != nullptr; }

  ColorRef BackColor() const;
  void setBackColor(ColorRef c);

  /// Kept above all other windows (a free window only).
  bool TopMost() const;
  void setTopMost(bool topMost);

  const QString& Tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  // ---- Events (MouseDown/MouseMove/MouseUp/Click/DblClick: the client area
  // outside the controls, in the scale unit) ---------------------------------
  std::function<void()> Load;
  std::function<void(int& cancel, int unloadMode)> QueryUnload;
  std::function<void(int& cancel)> Unload;
  std::function<void()> Resize;
  std::function<void()> Activate;

 protected:
  struct Frame {
    QWidget* window;
    QWidget* client;
  };
  /// For MdiForm: a form on given widgets.
  Form(const QString& name, Frame frame);

  void adopt(Control& control) override;

 private:
  friend class Component;
  friend class MdiForm;
  friend struct detail::FormEvents;
  friend void Load(Form& form);
  friend bool Unload(Form& form, int mode);
  friend void detail::formBusy(Form& form, int delta);

  void enroll(Component* c);
  void withdraw(Component* c);
  void hideWindow();
  void applyPendingOuterSize();
  bool runUnload(int mode);
  template <class... Params, class... Args>
  void raiseOwn(const std::function<void(Params...)>& handler, Args&&... args) {
    if (!handler) return;
    detail::BusyScope busy(*this);
    raiseEvent(handler, std::forward<Args>(args)...);
  }

  QString name_;
  MdiForm* mdiParent_ = nullptr;
  QPointer<QWidget> window_;
  QPointer<QWidget> client_;
  QMdiSubWindow* subWindow_ = nullptr;
  ScaleUnit scale_ = ScaleUnit::Twips;
  QString tag_;
  bool loaded_ = false;
  bool unloading_ = false;
  bool destroying_ = false;
  int busy_ = 0;
  QEventLoop* modalLoop_ = nullptr;
  std::optional<QSize> pendingOuter_;
  std::vector<Component*> components_;
  QHash<QString, Component*> byKey_;
};

/// Window arrangements of MdiForm::Arrange.
enum Arrangement : int { vbCascade = 0, vbTileHorizontal = 1, vbTileVertical = 2, vbArrangeIcons = 3 };

/// The main-window kind: a QMainWindow whose centre is a QMdiArea holding the
/// child forms, with a menu bar built from MenuItems, toolbars and a status
/// bar. Of the controls only Toolbar, StatusBar and windowless components
/// (timers, menu items, the common dialog) may be placed on it.
///
/// Unloading it unloads its loaded children first: QueryUnload of the MDI
/// form, QueryUnload of each child (mode vbFormMDIForm), Unload of each child,
/// Unload of the MDI form; any cancel stops the sequence. Child forms are
/// deleted by their owners before the MDI form is (its area holds their
/// frames).
class MdiForm : public Form {
 public:
  explicit MdiForm(const QString& name);
  ~MdiForm() override;

  QMainWindow* mainWindow() const;
  QMdiArea* mdiArea() const;
  QMenuBar* menuBar() const;

  /// vbCascade (children keep their size, each one title bar lower and to
  /// the right of the one before), vbTileHorizontal (children stacked, each
  /// the full width),
  /// vbTileVertical (side by side, each the full height), vbArrangeIcons
  /// (minimised children lined up along the bottom). Only shown children
  /// take part; minimised ones only in vbArrangeIcons.
  void Arrange(int arrangement);

  /// Child forms, in creation order.
  const std::vector<Form*>& children() const { return children_; }

 protected:
  void adopt(Control& control) override;
  void removeChild(Control& control) override;

 private:
  friend class Form;
  std::vector<Form*> children_;
};

/// The Load statement: raises the form's Load event the first time (again
/// after an Unload). Show loads as well.
void Load(Form& form);

/// The Unload statement: QueryUnload, then Unload, each may cancel; then the
/// form is hidden and counts as unloaded. Returns false when cancelled.
/// Unloading a form that is not loaded does nothing and returns true.
bool Unload(Form& form, int mode = vbFormCode);

/// Deletes a form as soon as none of its handlers is running and it waits in
/// no modal show: safe for a form that unloads itself from its own handler.
void disposeLater(std::unique_ptr<Form> form);

/// Deletes every default instance (Instance<T>) and every form waiting for
/// disposal at once, without events: for the end of the program and between
/// tests.
void unloadAll();

namespace detail {
void registerInstanceReset(void (*reset)());
}

}  // namespace forms
