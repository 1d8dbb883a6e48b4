// The program folder and the folder of the settings file.

#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder() { return host().programFolder(); }

QString SettingsFolder() {
  const QString& appPath = shared().AppPath;
  const QFileInfo program(appPath.isEmpty() ? ProgramFolder() : appPath);
  if (program.isDir() && program.isWritable()) return program.absoluteFilePath();
  // Installed where the user may not write: the user's own configuration folder.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(config);
  return config;
}

QString SettingFilePath(const QString& name) { return QDir(SettingsFolder()).filePath(name); }
