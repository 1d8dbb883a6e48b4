/*
 * Gives each form its Qt window and runs its life from loading to disposal. A form is a free
 * window, a framed child in an MDI area or the MDI main window, and the widget classes pass
 * resize, activation and close events on to it. A close request goes through Unload, where
 * handlers may cancel it. Show loads the form first, then makes it visible and, if modal, waits in
 * a nested event loop that hiding or destroying the form ends. Forms given to disposeLater stay in
 * a pending list until they are no longer in use or unloadAll deletes them.
 */
#include "forms/form.h"

#include "forms/bars.h"
#include "forms/dialogs.h"
#include "forms/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace forms {

namespace detail {

// The widgets of a form report to it through here.
struct FormEvents {
  static double scale(const Form& f) { return f.fromPixels(1); }
  static void resized(Form& f) { f.raiseOwn(f.Resize); }
  static void activated(Form& f) { f.raiseOwn(f.Activate); }
  static void closeRequested(Form& f, QCloseEvent* e) {
    // Ignoring the event keeps Qt from closing the window itself. runUnload hides it if the
    // handlers agree; if one cancels, the window simply stays open.
    e->ignore();
    forms::Unload(f, vbFormControlMenu);
  }
};

// The client area of a form (for a free form also its window).
class FormSurface final : public QWidget {
 public:
  FormSurface(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    // Without tracking, Qt delivers mouse moves only while a button is held.
    setMouseTracking(true);
    setAutoFillBackground(true);  // also inside an MDI child frame
    if (!parent) setAttribute(Qt::WA_QuitOnClose, false);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { FormEvents::resized(form_); }
  void mousePressEvent(QMouseEvent* e) override { relay_.press(form_, form_, e, FormEvents::scale(form_)); }
  void mouseMoveEvent(QMouseEvent* e) override { relay_.move(form_, form_, e, FormEvents::scale(form_)); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    relay_.release(form_, form_, e, FormEvents::scale(form_), rect());
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { relay_.doubleClick(form_, form_); }
  void closeEvent(QCloseEvent* e) override { FormEvents::closeRequested(form_, e); }
  bool event(QEvent* e) override {
    // Only a free window reports activation here. A child form gets its Activate from the MDI
    // area's signal, connected in the MdiForm constructor, and would otherwise be activated twice.
    if (e->type() == QEvent::WindowActivate && isWindow()) FormEvents::activated(form_);
    return QWidget::event(e);
  }

 private:
  Form& form_;
  MouseRelay relay_;
};

// The frame of a form shown as a child of an MDI form.
class FormSubWindow final : public QMdiSubWindow {
 public:
  explicit FormSubWindow(Form& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override { FormEvents::closeRequested(form_, e); }

 private:
  Form& form_;
};

class MdiWindow final : public QMainWindow {
 public:
  // Only the address is kept: MdiForm creates this window before its Form base is constructed, so
  // the form must not be used here.
  explicit MdiWindow(Form& form) : form_(&form) { setAttribute(Qt::WA_QuitOnClose, false); }

 protected:
  void closeEvent(QCloseEvent* e) override { FormEvents::closeRequested(*form_, e); }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    FormEvents::resized(*form_);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) FormEvents::activated(*form_);
    return QMainWindow::event(e);
  }

 private:
  Form* form_;
};

void formBusy(Form& form, int delta) { form.busy_ += delta; }

}  // namespace detail

namespace {

// The design size of a new form's client area, in pixels.
constexpr QSize designSize(320, 240);

// Forms handed over by disposeLater and owned by this list until they are deleted.
std::vector<Form*>& pendingDisposal() {
  static std::vector<Form*> forms;
  return forms;
}

std::vector<void (*)()>& instanceResets() {
  static std::vector<void (*)()> resets;
  return resets;
}

// Deletes at the next turn of the event loop, or later while still in use.
void scheduleDisposal(Form* form, int delayMs) {
  // With qApp as context the timer dies with the application object. Until the form is found in
  // the list the pointer must not be dereferenced.
  QTimer::singleShot(delayMs, qApp, [form] {
    auto& pending = pendingDisposal();
    const auto it = std::find(pending.begin(), pending.end(), form);
    if (it == pending.end()) return;  // already gone through unloadAll
    if (form->inUse()) {
      // Still in use, so it stays in the list and is tried again after 10 ms.
      scheduleDisposal(form, 10);
      return;
    }
    // Taken off the list before the delete, so code run by the destructor no longer finds it
    // there.
    pending.erase(it);
    delete form;
  });
}

}  // namespace

// ---- Form -------------------------------------------------------------------

Form::Form(const QString& name, MdiForm* mdiParent) : name_(name), mdiParent_(mdiParent) {
  if (mdiParent) {
    auto* frame = new detail::FormSubWindow(*this);
    client_ = new detail::FormSurface(*this, nullptr);
    frame->setWidget(client_);
    // The form owns its frame and deletes it in its destructor, so closing must not.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    mdiParent->mdiArea()->addSubWindow(frame);
    frame->hide();
    frame->resize(designSize);
    subWindow_ = frame;
    window_ = frame;
    // The parent's list drives its unloading, activation and Arrange; ~Form takes the entry out
    // again.
    mdiParent->children_.push_back(this);
  } else {
    client_ = new detail::FormSurface(*this, nullptr);
    client_->resize(designSize);
    window_ = client_;
  }
  window_->setObjectName(name);
  window_->setWindowTitle(name);
  // Set on the window, from which the widgets inside inherit it.
  window_->setFont(defaultDesignFont());
}

// For a form that brings its own window and client area, as MdiForm does. Such a form has no MDI
// parent.
Form::Form(const QString& name, Frame frame) : name_(name), window_(frame.window), client_(frame.client) {
  window_->setObjectName(name);
  window_->setWindowTitle(name);
  window_->setFont(defaultDesignFont());
}

// Ends a modal wait, then deletes the components newest first, so that controls go before the
// frame that holds them. That loop finishes only because each deleted component leaves
// components_. The window goes last, taking the client area with it.
Form::~Form() {
  destroying_ = true;
  if (modalLoop_) modalLoop_->quit();
  while (!components_.empty()) delete components_.back();
  if (mdiParent_) {
    auto& siblings = mdiParent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  delete window_.data();
}

void Form::enroll(Component* c) {
  const QString& key = c->objectName();
  // Checked before either container changes, so a duplicate key leaves the form as it was.
  if (byKey_.contains(key)) throw RuntimeError(ErrAlreadyLoaded, QStringLiteral("Object already loaded: ") + key);
  components_.push_back(c);
  byKey_.insert(key, c);
}

void Form::withdraw(Component* c) {
  const QString& key = c->objectName();
  // The key is removed only if it belongs to this component; one that enroll refused as a
  // duplicate must not drop the entry of the original.
  if (byKey_.value(key) == c) byKey_.remove(key);
  // Searched from the back, because ~Form deletes the newest component first.
  const auto it = std::find(components_.rbegin(), components_.rend(), c);
  // A reverse iterator's base() lies one element further on, so the iterator is advanced once to
  // make base() point at the element found.
  if (it != components_.rend()) components_.erase(std::next(it).base());
}

// Returns null when no component has this name and index.
Component* Form::component(const QString& name, int index) const {
  return byKey_.value(Key(name, index).objectName());
}

Control* Form::control(const QString& name, int index) const { return find<Control>(name, index); }

void Form::adopt(Control& control) { Container::adopt(control); }

QString Form::Caption() const { return window_->windowTitle(); }

void Form::setCaption(const QString& caption) {
  if (caption != window_->windowTitle()) window_->setWindowTitle(caption);
}

double Form::Left() const { return pixelsToTwips(window_->x()); }
double Form::Top() const { return pixelsToTwips(window_->y()); }
// The outer width, window frame included, and in twips whatever the scale unit; ScaleWidth gives
// the inside.
double Form::Width() const { return pixelsToTwips(window_->frameGeometry().width()); }
double Form::Height() const { return pixelsToTwips(window_->frameGeometry().height()); }

void Form::setLeft(double twips) { Move(twips); }
void Form::setTop(double twips) { Move(Left(), twips); }
void Form::setWidth(double twips) { Move(Left(), Top(), twips); }
void Form::setHeight(double twips) { Move(Left(), Top(), Width(), twips); }

// Works in twips; an omitted value keeps what the window has.
void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height) {
  const QPoint pos(twipsToPixels(left), top ? twipsToPixels(*top) : window_->y());
  if (pos != window_->pos()) window_->move(pos);
  if (!width && !height) return;
  // The outer size asked for, less what the window system adds around the client.
  const QRect outer = window_->frameGeometry();
  // If the frame makes a 320-pixel window 336 wide, extraW is 16, and a requested 400 resizes the
  // window itself to 384.
  const int extraW = outer.width() - window_->width();
  const int extraH = outer.height() - window_->height();
  const QSize size(width ? std::max(0, twipsToPixels(*width) - extraW) : window_->width(),
                   height ? std::max(0, twipsToPixels(*height) - extraH) : window_->height());
  if (size != window_->size()) window_->resize(size);
  // A free window learns the size of its frame only when it is first shown:
  // the outer size asked for is applied again then.
  if (!subWindow_ && !window_->isVisible()) {
    // A side of -1 was not asked for, and applyPendingOuterSize leaves it alone.
    pendingOuter_ = QSize(width ? twipsToPixels(*width) : -1, height ? twipsToPixels(*height) : -1);
  }
}

void Form::applyPendingOuterSize() {
  if (!pendingOuter_) return;
  const QSize outer = *pendingOuter_;
  // Cleared before the resize, so the size is applied once and later calls to Show keep what the
  // user has chosen.
  pendingOuter_.reset();
  const QRect frame = window_->frameGeometry();
  const QSize size(outer.width() >= 0 ? std::max(0, outer.width() - (frame.width() - window_->width())) : window_->width(),
                   outer.height() >= 0 ? std::max(0, outer.height() - (frame.height() - window_->height()))
                                       : window_->height());
  if (size != window_->size()) window_->resize(size);
}

int Form::toPixels(double v) const {
  // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
  // gives 4.
  return scale_ == ScaleUnit::Twips ? twipsToPixels(v) : static_cast<int>(std::nearbyint(v));
}

double Form::fromPixels(double px) const { return scale_ == ScaleUnit::Twips ? pixelsToTwips(px) : px; }

double Form::ScaleWidth() const { return fromPixels(client_->width()); }
double Form::ScaleHeight() const { return fromPixels(client_->height()); }

int Form::WindowState() const {
  const Qt::WindowStates s = window_->windowState();
  // Tested first, because a minimized window can still carry the maximized flag.
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

void Form::setWindowState(int state) {
  if (state < vbNormal || state > vbMaximized) throw RuntimeError(ErrInvalidValue);
  if (state == WindowState()) return;
  const Qt::WindowStates s = state == vbMinimized   ? Qt::WindowMinimized
                             : state == vbMaximized ? Qt::WindowMaximized
                                                    : Qt::WindowNoState;
  window_->setWindowState(s);
}

// isHidden looks at the form's own state, so a shown child form counts as visible even while its
// MDI window is hidden.
bool Form::Visible() const { return window_ && !window_->isHidden(); }

void Form::setVisible(bool visible) {
  if (visible) Show();
  else Hide();
}

void Form::Show(bool modal) {
  forms::Load(*this);
  if (!loaded_) return;  // its Load handler unloaded it
  const bool free = subWindow_ == nullptr;
  // Must come before show(): Qt does not apply a change of modality to a window that is already
  // visible.
  if (modal && free) window_->setWindowModality(Qt::ApplicationModal);
  if (free) {
    const bool wasShown = window_->isVisible();
    window_->show();
    // Only now is the size of the frame known, so a size set before the first show can be made
    // exact.
    applyPendingOuterSize();
    if (wasShown) window_->raise();
    window_->activateWindow();
  } else {
    subWindow_->show();
    mdiParent_->mdiArea()->setActiveSubWindow(subWindow_);
  }
  dialogs().formShown(*this, modal);
  // Checked again because formShown may already have hidden or unloaded the form; a loop started
  // then would have nothing left to end it.
  if (modal && loaded_ && Visible()) {
    QEventLoop loop;
    // Through this pointer hideWindow and ~Form end the wait.
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
  }
  // Put back so that a later modeless Show does not block the other windows.
  if (modal && free && window_) window_->setWindowModality(Qt::NonModal);
}

void Form::Hide() { hideWindow(); }

// Shared by Hide and runUnload; both release a waiting modal Show. loaded_ is not touched here, so
// a form that was only hidden raises no second Load when shown again.
void Form::hideWindow() {
  if (window_) window_->hide();
  if (modalLoop_) modalLoop_->quit();
}

ColorRef Form::BackColor() const {
  if (auto* area = qobject_cast<QMdiArea*>(client_.data())) return fromQColor(area->background().color());
  return fromQColor(client_->palette().color(QPalette::Window));
}

void Form::setBackColor(ColorRef c) {
  if (c == BackColor()) return;
  if (auto* area = qobject_cast<QMdiArea*>(client_.data())) {
    area->setBackground(toQColor(c));  // the area around the child windows
    return;
  }
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, toQColor(c));
  client_->setPalette(p);
}

bool Form::TopMost() const { return window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Form::setTopMost(bool topMost) {
  if (subWindow_ || topMost == TopMost()) return;
  const bool shown = Visible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (shown) window_->show();  // changing the flags hides a window
}

// Returns true when the form is unloaded or was not loaded, and false when a handler cancels or an
// unload is already running. The object itself survives; only its loaded state and visibility
// change.
bool Form::runUnload(int mode) {
  if (!loaded_) return true;
  // A handler that calls Unload on its own form gets false instead of starting over.
  if (unloading_) return false;
  unloading_ = true;
  // Clears the flag on each way out, including an exception from a handler.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{unloading_};

  int cancel = 0;
  raiseOwn(QueryUnload, cancel, mode);
  if (cancel) return false;
  if (auto* mdi = dynamic_cast<MdiForm*>(this)) {
    // A copy, since a handler may create a child form and so change children_ during the loops.
    const std::vector<Form*> children = mdi->children_;
    // All loaded children are asked before one is unloaded, so a refusal at this stage leaves the
    // whole group loaded.
    for (Form* child : children) {
      if (!child->loaded_) continue;
      child->raiseOwn(child->QueryUnload, cancel, int(vbFormMDIForm));
      if (cancel) return false;
    }
    for (Form* child : children) {
      if (!child->loaded_ || child->unloading_) continue;
      child->raiseOwn(child->Unload, cancel);
      // A child may still refuse here. Children before it in the list are unloaded by then and
      // stay so, while this one and the MDI form remain loaded.
      if (cancel) return false;
      child->loaded_ = false;
      child->hideWindow();
    }
  }
  raiseOwn(Unload, cancel);
  if (cancel) return false;
  loaded_ = false;
  hideWindow();
  return true;
}

void Load(Form& form) {
  if (form.loaded_) return;
  // Set before the event, so a Load handler that calls Show or Load does not raise Load again.
  form.loaded_ = true;
  form.raiseOwn(form.Load);
}

bool Unload(Form& form, int mode) { return form.runUnload(mode); }

// Takes ownership. Deleting on a later turn of the event loop lets a form be disposed of from
// inside one of its own handlers.
void disposeLater(std::unique_ptr<Form> form) {
  Form* f = form.release();
  if (!f) return;
  // Without an application object no timer would fire, so the form is deleted at once.
  if (!qApp) {
    delete f;
    return;
  }
  pendingDisposal().push_back(f);
  scheduleDisposal(f, 0);
}

void unloadAll() {
  // Runs first, so that forms which a reset passes to disposeLater are deleted below as well.
  for (auto reset : instanceResets()) reset();
  // Moved into a local list, so that changes to the pending list during the deletes do not disturb
  // the loop. Timers still running then find nothing to do.
  auto pending = std::move(pendingDisposal());
  pendingDisposal().clear();
  for (Form* f : pending) delete f;
}

void detail::registerInstanceReset(void (*reset)()) {
  auto& resets = instanceResets();
  // Each function is kept once, however often it is registered.
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

// ---- MdiForm ----------------------------------------------------------------

MdiForm::MdiForm(const QString& name) : Form(name, Frame{new detail::MdiWindow(*this), new QMdiArea}) {
  mainWindow()->setCentralWidget(mdiArea());
  mainWindow()->resize(640, 480);
  QObject::connect(mdiArea(), &QMdiArea::subWindowActivated, mdiArea(), [this](QMdiSubWindow* w) {
    for (Form* child : children_) {
      // The signal carries null when no child window is active; the test on `w` keeps that from
      // matching a child without a frame.
      if (child->subWindow_ == w && w) child->raiseOwn(child->Activate);
    }
  });
}

MdiForm::~MdiForm() {
  // Taking down the area can change the active window, and the connected lambda must not run on a
  // half-destroyed form.
  mdiArea()->blockSignals(true);
  // The child forms are not deleted here. Without the link, their destructors no longer reach into
  // a list that is gone.
  for (Form* child : children_) child->mdiParent_ = nullptr;
}

// The cast holds because the constructor hands Form an MdiWindow, which is a QMainWindow;
// mdiArea() relies on the QMdiArea in the same way.
QMainWindow* MdiForm::mainWindow() const { return static_cast<QMainWindow*>(window()); }
QMdiArea* MdiForm::mdiArea() const { return static_cast<QMdiArea*>(host()); }
QMenuBar* MdiForm::menuBar() const { return mainWindow()->menuBar(); }

// An MDI form takes only toolbars and status bars, each docked in the main window; other controls
// raise an error.
void MdiForm::adopt(Control& control) {
  if (auto* bar = dynamic_cast<Toolbar*>(&control)) {
    mainWindow()->addToolBar(static_cast<QToolBar*>(bar->widget()));
  } else if (dynamic_cast<StatusBar*>(&control)) {
    mainWindow()->setStatusBar(static_cast<QStatusBar*>(control.widget()));
  } else {
    throw RuntimeError(ErrInvalidCall, QStringLiteral("%1 cannot be placed on an MDI form").arg(control.objectName()));
  }
}

// The casts match only while the Toolbar or StatusBar part of the control still exists, so this
// must be called before that part is destroyed.
void MdiForm::removeChild(Control& control) {
  if (auto* bar = dynamic_cast<Toolbar*>(&control)) {
    mainWindow()->removeToolBar(static_cast<QToolBar*>(bar->widget()));
  } else if (dynamic_cast<StatusBar*>(&control) && mainWindow()->statusBar() == control.widget()) {
    mainWindow()->setStatusBar(nullptr);  // deletes it
  }
}

void MdiForm::Arrange(int arrangement) {
  if (arrangement < vbCascade || arrangement > vbArrangeIcons) throw RuntimeError(ErrInvalidValue);
  std::vector<QMdiSubWindow*> windows;
  for (Form* child : children_) {
    QMdiSubWindow* w = child->subWindow_;
    if (!w || w->isHidden()) continue;
    // Arranging icons takes the minimized windows, the other arrangements take the rest.
    if (w->isMinimized() == (arrangement == vbArrangeIcons)) windows.push_back(w);
  }
  if (windows.empty()) return;
  const QSize room = mdiArea()->viewport()->size();
  const int n = static_cast<int>(windows.size());
  int x = 0;
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    switch (arrangement) {
      case vbCascade: {
        // Each window keeps its size and steps down by one title bar.
        const int step = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        if (w->isMaximized()) w->showNormal();
        // With a title bar of 24 pixels the third window lands at 48, 48. Raising each in turn
        // leaves the last on top.
        w->move(i * step, i * step);
        w->raise();
        break;
      }
      case vbTileHorizontal: {
        // Whole pixels only: three windows in a height of 500 get 166 each, and 2 pixels stay free
        // at the bottom.
        const int h = room.height() / n;
        w->setGeometry(0, i * h, room.width(), h);
        break;
      }
      case vbTileVertical: {
        const int wd = room.width() / n;
        w->setGeometry(i * wd, 0, wd, room.height());
        break;
      }
      case vbArrangeIcons:
        // Icons stand on the bottom edge from left to right, x summing the widths so far: after
        // two of 160 the third starts at 320. There is no second row.
        w->move(x, room.height() - w->height());
        x += w->width();
        break;
    }
  }
}

}  // namespace forms
