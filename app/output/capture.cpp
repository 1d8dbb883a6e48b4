#include "output/capture.h"

#include "forms/form.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

const forms::Form& existing(const forms::Form* form) {
  if (!form) throw forms::RuntimeError(forms::ErrObjectNotSet);
  return *form;
}

// The screen's pixels in `area` (screen coordinates); null where the window
// system does not give them.
QImage screenPixels(QScreen* screen, const QRect& area) {
  if (!screen || area.isEmpty()) return {};
  const QRect geometry = screen->geometry();
  return screen->grabWindow(0, area.x() - geometry.x(), area.y() - geometry.y(), area.width(), area.height()).toImage();
}

// The program's visible top-level windows drawn at their places on a screen
// of `size`.
QImage drawnScreen(const QRect& geometry) {
  QImage picture(geometry.size(), QImage::Format_RGB32);
  picture.fill(QApplication::palette().color(QPalette::Dark));
  QPainter painter(&picture);
  const QWidget* active = QApplication::activeWindow();
  const auto draw = [&](QWidget* window) {
    painter.drawPixmap(window->geometry().topLeft() - geometry.topLeft(), window->grab());
  };
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window != active && !window->isMinimized()) draw(window);
  }
  if (active && active->isVisible()) draw(const_cast<QWidget*>(active));
  return picture;
}

// A window at its outer size: a child window's frame is its own widget, a
// free window's frame comes from the screen where it can.
QImage outerWindow(QWidget* window) {
  if (!window->isWindow()) return window->grab().toImage();
  if (window->isVisible()) {
    QImage shot = screenPixels(window->screen(), window->frameGeometry());
    if (!shot.isNull()) return shot;
  }
  return window->grab().toImage();
}

}  // namespace

QImage CaptureScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect geometry = screen->geometry();
  QImage shot = screenPixels(screen, geometry);
  // A picture of another size is a window's, not the screen's.
  if (!shot.isNull() && shot.deviceIndependentSize().toSize() == geometry.size()) return shot;
  return drawnScreen(geometry);
}

QImage CaptureForm(const forms::Form* frmSrc) { return outerWindow(existing(frmSrc).window()); }

QImage CaptureClient(const forms::Form* frmSrc) { return existing(frmSrc).host()->grab().toImage(); }

QImage CaptureActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  return active ? outerWindow(active) : QImage();
}
