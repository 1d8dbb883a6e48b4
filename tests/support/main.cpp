// GoogleTest entry point for the program's test suites: the tests run inside
// a QApplication, headless unless the caller chose a platform.

#include "forms/form.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  forms::unloadAll();  // windows go before the application object
  return result;
}
