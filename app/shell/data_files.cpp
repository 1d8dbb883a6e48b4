// Capture-data files: "Save Data &As...", "&Load Data..." and the data files
// of the auto-save series.
//
// Placeholder until the settings and data-file work lands: it replaces this
// file with the real save and open of capture data.

#include "shell/shell.h"

void SaveCaptureData(const QString&, std::int32_t) {}
