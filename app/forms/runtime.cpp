#include "forms/runtime.h"

#include "forms/dialogs.h"

#include <QCoreApplication>

#include <chrono>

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
    case 340: return QStringLiteral("Control array element doesn't exist");
    case 360: return QStringLiteral("Object already loaded");
    case 380: return QStringLiteral("Invalid property value");
    case 381: return QStringLiteral("Invalid property array index");
    case 383: return QStringLiteral("'Text' property is read-only");
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, standardText(number)) {}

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
  return static_cast<std::uint32_t>(ms);
}

void DoEvents() { QCoreApplication::processEvents(); }

}  // namespace forms
