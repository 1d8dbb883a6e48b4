// GoogleTest entry point for the program's test suites: the tests run inside
// a QApplication, headless unless the caller chose a platform.

#include "forms/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QThreadPool>

namespace {

// Qt converts large images on its global thread pool. The pool's threads are
// detached: each frees its own thread data after the pool has let it go, so
// a leak check at the process's end could find that data while its thread
// is still finishing. End them all here and wait (a second at most) until
// the process runs on its main thread alone.
void endPoolThreads() {
  QThreadPool::globalInstance()->waitForDone();
  const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
  for (int i = 0; i < 200 && threads() > 1; ++i) QThread::msleep(5);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  forms::unloadAll();  // windows go before the application object
  endPoolThreads();
  return result;
}
