#pragma once
// The small run-time services every window relies on: run-time errors, the
// one road by which events reach their handlers, the tick count, pending
// message processing, colours and twips.

#include <QColor>
#include <QString>

#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace forms {

// ---- Run-time errors ------------------------------------------------------

/// What the runtime throws for misuse that the original reported as a
/// run-time error: its error number and text, e.g. 380 "Invalid property
/// value", 381 "Invalid property array index", 9 "Subscript out of range".
/// An error escaping an event handler is shown as a message box (see
/// raiseEvent) and the program goes on.
class RuntimeError : public std::runtime_error {
 public:
  /// An error with the original's standard text for `number`.
  explicit RuntimeError(int number);
  RuntimeError(int number, const QString& text);

  int number() const noexcept { return number_; }
  QString text() const { return QString::fromStdString(what()); }

  /// The original's text for an error number ("Application-defined or
  /// object-defined error" for numbers it has no text for).
  static QString standardText(int number);

 private:
  int number_;
};

/// Error numbers the runtime raises.
enum ErrorNumber : int {
  ErrInvalidCall = 5,            ///< "Invalid procedure call or argument"
  ErrOverflow = 6,               ///< "Overflow"
  ErrSubscript = 9,              ///< "Subscript out of range"
  ErrObjectNotSet = 91,          ///< "Object variable or With block variable not set"
  ErrControlArrayElement = 340,  ///< "Control array element doesn't exist"
  ErrAlreadyLoaded = 360,        ///< "Object already loaded"
  ErrInvalidValue = 380,         ///< "Invalid property value"
  ErrInvalidIndex = 381,         ///< "Invalid property array index"
  ErrReadOnlyText = 383,         ///< "'Text' property is read-only"
};

/// The text a message box shows for an error that escaped a handler:
/// "Run-time error '380':\n\nInvalid property value" for a RuntimeError,
/// the exception's own text for any other.
QString errorMessage(const std::exception& error);

/// Shows an error that escaped a handler as a critical message box through
/// the dialog service.
void reportHandlerError(const std::exception& error) noexcept;

// ---- Event dispatch -------------------------------------------------------

/// The one road by which every event reaches its handler: calls `handler`
/// (nothing when it is empty) with `args`, synchronously, and turns any
/// exception escaping it into a message box instead of ending the program.
/// Nested events (a handler setting a value that raises another event) are
/// handled the same way, each at its own level.
template <class... Params, class... Args>
void raiseEvent(const std::function<void(Params...)>& handler, Args&&... args) noexcept {
  if (!handler) return;
  try {
    handler(std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    reportHandlerError(error);
  } catch (...) {
    reportHandlerError(std::runtime_error("Unknown error"));
  }
}

// ---- Time and messages ----------------------------------------------------

/// Milliseconds of a steady clock, wrapping like a 32-bit count.
std::uint32_t GetTickCount();

/// Lets the window system process pending messages (input, timers, repaints)
/// and returns; used inside waits that poll shared flags.
void DoEvents();

// ---- Colours --------------------------------------------------------------

/// A colour as the program stores it: 0x00BBGGRR.
using ColorRef = std::int32_t;

constexpr ColorRef RGB(int r, int g, int b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline QColor toQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline ColorRef fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

/// A text colour that stays legible on `background`: `text` itself while it
/// stands out from the background enough to be read (a contrast ratio of at
/// least 4.5 to 1), else black or white, whichever stands out more. For a
/// control that is given a background and no text colour of its own.
ColorRef LegibleOn(ColorRef background, ColorRef text);

// ---- Twips ----------------------------------------------------------------

/// The original's device-independent unit, fixed at 15 per pixel.
constexpr int TwipsPerPixel = 15;

/// Twips to whole pixels, halves to the even neighbour.
inline int twipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / TwipsPerPixel)); }
inline double pixelsToTwips(double pixels) { return pixels * TwipsPerPixel; }

}  // namespace forms
