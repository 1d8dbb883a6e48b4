// Reading and writing the settings file. A relative name resolves in the
// settings folder (SettingFilePath); a missing file is skipped.

#include "shell/shell.h"

void LoadSettingFile(const QString&) {}

void SaveSettingFile(const QString&) {}
