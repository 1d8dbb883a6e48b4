/*
 * Supplies shared run-time services: error texts, the message box for exceptions that leave a
 * handler, a tick count, event processing and a legible text colour. An error built from a number
 * alone takes its text from standardText(), and reportHandlerError() shows it as formatted by
 * errorMessage(). LegibleOn() rests on luminance() and contrast().
 */
#include "forms/runtime.h"

#include "forms/dialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace forms {

QString RuntimeError::standardText(int number) {
  switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 340: return QStringLiteral("Control array element doesn't exist");
    case 360: return QStringLiteral("Object already loaded");
    case 380: return QStringLiteral("Invalid property value");
    case 381: return QStringLiteral("Invalid property array index");
    case 383: return QStringLiteral("'Text' property is read-only");
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, standardText(number)) {}

// The text is stored as UTF-8, which text() converts back, so non-ASCII characters survive.
RuntimeError::RuntimeError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), number_(number) {}

QString errorMessage(const std::exception& error) {
  if (const auto* e = dynamic_cast<const RuntimeError*>(&error)) {
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(e->number()).arg(e->text());
  }
  return QString::fromStdString(error.what());
}

void reportHandlerError(const std::exception& error) noexcept {
  try {
    MsgBox(errorMessage(error), vbCritical | vbOKOnly);
  } catch (...) {
    // A failing message box must not end the program either.
  }
}

std::uint32_t GetTickCount() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, wrapping after about 49.7 days. Unsigned subtraction still works across
  // the wrap: from 4294967290 to 10 gives 16.
  return static_cast<std::uint32_t>(ms);
}

// Event handlers can run inside this call, so a caller must expect its state to have changed on
// return.
void DoEvents() { QCoreApplication::processEvents(); }

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(ColorRef c) {
  const auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}

double contrast(ColorRef a, ColorRef b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The argument order does not matter. Adding 0.05 keeps the divisor above zero; black against
  // white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

ColorRef LegibleOn(ColorRef background, ColorRef text) {
  constexpr double Readable = 4.5;
  if (contrast(background, text) >= Readable) return text;
  constexpr ColorRef Black = RGB(0, 0, 0);
  constexpr ColorRef White = RGB(255, 255, 255);
  // Yellow text on white has a ratio of about 1.07 and becomes black. The better of the two always
  // passes 4.5, since at worst both reach about 4.58, the square root of 21.
  return contrast(background, Black) >= contrast(background, White) ? Black : White;
}

}  // namespace forms
