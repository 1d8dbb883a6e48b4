/*
 * Finds, loads and looks up library functions by name while the program runs. resolve gets the
 * library's handle from a cache that library fills on first use through locateLibrary, then asks
 * the loader for the function's address. Failures at any of these steps go through fail, which
 * ends the program, so callers need no null check.
 */
#include "shell/binding.h"

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shell/host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <string>

#ifndef O7090_LIBRARY_DIR_FROM_PROGRAM
#define O7090_LIBRARY_DIR_FROM_PROGRAM "../lib"
#endif

namespace binding {
namespace {

// Error numbers of the messages, as the form runtime's other run-time errors carry them.
constexpr int ErrFileNotFound = 53;
constexpr int ErrLoadingLibrary = 48;
constexpr int ErrNoEntryPoint = 453;

[[noreturn]] void fail(int number, const QString& text) {
  const QString message = forms::errorMessage(forms::RuntimeError(number, text));
  // The text goes to stderr before the message box waits for the user, with its blank lines
  // replaced by spaces.
  std::fprintf(stderr, "O7090: %s\n",
               qPrintable(QString(message).replace(QStringLiteral("\n\n"), QStringLiteral(" "))));
  forms::MsgBox(message, forms::vbCritical | forms::vbOKOnly);
  EndProgram(1);
}

void* library(const char* file) {
  // Keyed by the name's text, so equal names at different addresses share one handle. Handles are
  // never closed, which keeps the addresses resolve has given out valid.
  static std::map<std::string, void*> loaded;
  if (const auto it = loaded.find(file); it != loaded.end()) return it->second;
  const QString name = QString::fromUtf8(file);
  const QString path = locateLibrary(QCoreApplication::applicationDirPath(), name);
  if (path.isEmpty()) fail(ErrFileNotFound, QStringLiteral("File not found: ") + name);
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    fail(ErrLoadingLibrary,
         QStringLiteral("Error in loading DLL: %1 (%2)").arg(path, QString::fromLocal8Bit(dlerror())));
  loaded.emplace(file, handle);
  return handle;
}

}  // namespace

QString locateLibrary(const QString& programFolder, const QString& file) {
  const QDir folder(programFolder);
  // The program's own folder comes first, so a copy there wins over the installed one.
  for (const QString& candidate :
       {folder.filePath(file),
        folder.filePath(QStringLiteral(O7090_LIBRARY_DIR_FROM_PROGRAM) + QLatin1Char('/') + file)}) {
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  }
  return {};
}

void* resolve(const char* file, const char* function) {
  void* handle = library(file);
  dlerror();
  void* address = dlsym(handle, function);
  if (!address) {
    fail(ErrNoEntryPoint, QStringLiteral("Can't find DLL entry point %1 in %2")
                              .arg(QString::fromUtf8(function), QString::fromUtf8(file)));
  }
  return address;
}

}  // namespace binding
