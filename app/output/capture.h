#pragma once
// Window capture: the pixels of the whole screen or of one window as a
// picture that the print window holds, the preview shows and printing scales
// to the page. A picture is a true-colour image of the captured size; a null
// image stands for no picture.
//
// - CaptureScreen: the whole desktop at the primary screen's size in pixels.
//   Where the window system gives no picture of the screen (a Wayland or
//   headless session), the program's own visible windows are drawn at their
//   places on the screen's background instead.
// - CaptureForm: one window of the program with its frame and caption, at
//   its outer size in pixels. A child window of the main window brings its
//   own frame; for a free window the frame is the window system's, taken from
//   the screen where the window system gives it, else the window is drawn
//   without it. A hidden window is drawn as it would show.
// - CaptureClient: the client area of a window of the program.
// - CaptureActiveWindow: the program's window that has the focus, as
//   CaptureForm takes it; no picture when none has it.
// CaptureForm and CaptureClient of no window (a timing window that was never
// created) raise run-time error 91 before anything is captured.

#include <QImage>

namespace forms {
class Form;
}

QImage CaptureScreen();
QImage CaptureForm(const forms::Form* frmSrc);
QImage CaptureClient(const forms::Form* frmSrc);
QImage CaptureActiveWindow();
