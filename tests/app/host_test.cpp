// The memory status from /proc/meminfo and the folder of the settings file.

#include "shell/host.h"
#include "shell/shell.h"
#include "support/printers.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct MemInfoCase {
  const char* name;
  const char* text;
  // The sizes in the text are in kB and the result is in bytes, held in 32 bits.
  std::uint32_t totalBytes;
  std::uint32_t loadPercent;
};

class MemInfo : public ::testing::TestWithParam<MemInfoCase> {};

TEST_P(MemInfo, GivesTotalAndLoad) {
  const MemoryStatus status = parseMemInfo(QString::fromLatin1(GetParam().text));
  EXPECT_EQ(status.totalBytes, GetParam().totalBytes);
  EXPECT_EQ(status.loadPercent, GetParam().loadPercent);
}

// The load is the share not available. In the typical case (2048000 - 512000) / 2048000 is 75
// percent; MemFree would give 95, so it serves only when MemAvailable is missing. 665 of 1000 is
// 66.5 and rounds to 67. Without a readable total the result is size 0 and load 100, with no
// division by zero.
INSTANTIATE_TEST_SUITE_P(
    Table, MemInfo,
    ::testing::Values(
        MemInfoCase{"Typical",
                    "MemTotal:        2048000 kB\nMemFree:          100000 kB\nMemAvailable:     512000 kB\n",
                    2048000u * 1024, 75},
        // More than 4 GiB saturates instead of wrapping; the load uses the real sizes.
        MemInfoCase{"Above4GiB", "MemTotal:       16384000 kB\nMemAvailable:   12288000 kB\n", 0xFFFFFFFFu, 25},
        MemInfoCase{"NoMemAvailable", "MemTotal: 1000000 kB\nMemFree: 400000 kB\n", 1000000u * 1024, 60},
        MemInfoCase{"RoundsTheLoad", "MemTotal: 1000 kB\nMemAvailable: 335 kB\n", 1000u * 1024, 67},
        MemInfoCase{"Unreadable", "nothing here", 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The size depends on the machine, so only a lower bound can be tested.
TEST(MemInfo, OfThisMachineIsReadable) { EXPECT_GT(host().memoryStatus().totalBytes, 0u); }

TEST(SettingsFolder, IsTheProgramFolderWhenItCanBeWritten) {
  StateScope scope;
  QTemporaryDir folder;
  scope.get().AppPath = folder.path();
  EXPECT_EQ(SettingsFolder(), QDir(folder.path()).absolutePath());
  EXPECT_EQ(SettingFilePath("la7090.ini"), QDir(folder.path()).filePath("la7090.ini"));
  // An absolute path is returned as it is and is not joined to the settings folder.
  EXPECT_EQ(SettingFilePath("/elsewhere/x.ini"), "/elsewhere/x.ini");
}

TEST(SettingsFolder, IsTheUsersConfigurationFolderOtherwise) {
  // Test mode sends Qt's writable locations to separate folders, so the user's own settings are
  // not touched. It must be on before the location is asked for below.
  QStandardPaths::setTestModeEnabled(true);
  StateScope scope;
  scope.get().AppPath = "/nonexistent/o7090/bin";
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  EXPECT_EQ(SettingsFolder(), config);
  // The folder must exist once SettingsFolder has returned it, ready for a file to be written
  // there.
  EXPECT_TRUE(QDir(config).exists());
  EXPECT_EQ(SettingFilePath("la7090.ini"), QDir(config).filePath("la7090.ini"));
  // The mode holds for the whole process, so it is switched off for the tests that follow.
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
