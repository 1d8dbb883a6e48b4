#pragma once
// The common main of the benchmarks that need a Qt application: headless
// unless a platform is chosen, the benchmarks run, then the caller's own
// clean-up and the forms still loaded are unloaded before the application
// goes.

#include "forms/form.h"

#include <benchmark/benchmark.h>
#include <QApplication>

inline int RunQtBenchmarks(int argc, char** argv, void (*cleanUp)() = nullptr) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (cleanUp) cleanUp();
  forms::unloadAll();
  return 0;
}
