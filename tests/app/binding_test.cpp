// The library binding: where a library is looked for, what a missing library
// or function does, and the installed layout.

#include "shell/binding.h"
#include "shell/host.h"
#include "support/scripted_dialogs.h"
#include "support/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using o7090::test::ProgramEnded;

// The ASSERT leaves only this helper when the file cannot be opened; the calling test records the
// failure and runs on. The files stay empty, so the lookup tested with them can go by name and
// place alone.
void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(Binding, LooksInTheProgramFolderThenInTheInstalledLibraryFolder) {
  QTemporaryDir prefix;
  const QString bin = prefix.filePath("bin");
  touch(prefix.filePath("lib/libla7090dll.so"));
  touch(prefix.filePath("lib/libout7090.so"));
  // This library now lies in both folders, so the result shows which one is searched first. The
  // other lies only in lib, which must be found from bin as its sibling.
  touch(prefix.filePath("bin/libout7090.so"));
  EXPECT_EQ(binding::locateLibrary(bin, "libla7090dll.so"), QDir::cleanPath(prefix.filePath("lib/libla7090dll.so")));
  EXPECT_EQ(binding::locateLibrary(bin, "libout7090.so"), QDir::cleanPath(prefix.filePath("bin/libout7090.so")));
  // Not finding a library is reported as an empty path, without a message box or an end of the
  // program.
  EXPECT_EQ(binding::locateLibrary(bin, "libnothere.so"), "");
}

TEST(Binding, EveryFunctionOfBothLibrariesResolvesFromTheProgramFolder) {
  for (const char* name :
       {"FindBoard1", "StartCapture1", "GetTrigStat1", "ForceTrigger1", "EndCapture1", "PowerOff1"}) {
    EXPECT_NE(binding::resolve(la7090dll::File, name), nullptr) << name;
  }
  for (const char* name : {"DrawLa", "statedraw", "GetVbarData", "SearchVdata", "vc_savedata", "vc_loaddata"}) {
    EXPECT_NE(binding::resolve(out7090::File, name), nullptr) << name;
  }
  // A bound call reaches the library.
  std::uint8_t destination[4] = {1, 2, 3, 4};
  // The file does not exist, so the call must return and leave the buffer alone: its first byte
  // keeps the 1 it was given.
  out7090::vc_loaddata(destination, 4, "/nonexistent/file.qvd", 0);
  EXPECT_EQ(destination[0], 1);
}

struct MissingCase {
  const char* file;
  const char* function;
  const char* message;
};

class MissingBinding : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingBinding, ShowsWhatIsMissingAndEndsTheProgram) {
  o7090::test::ScriptedDialogs dialogs;
  dialogs.answerMsgBox(forms::vbOK);
  // The handler throws where the real program would end, so control leaves resolve and comes back
  // to the test with the exit code.
  HostScope host(Host{{}, {}, [](int code) { throw ProgramEnded{code}; }});
  // Starts at a value that is not the expected 1, so a resolve that simply returns fails the test.
  int code = -1;
  try {
    binding::resolve(GetParam().file, GetParam().function);
  } catch (const ProgramEnded& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 1);
  ASSERT_EQ(dialogs.msgBoxes().size(), 1u);
  EXPECT_EQ(dialogs.msgBoxes()[0].prompt, GetParam().message);
  // The mask 0x70 keeps the icon bits of the box style and drops the button set and the default
  // button.
  EXPECT_EQ(dialogs.msgBoxes()[0].buttons & 0x70, forms::vbCritical);
}

// The first row fails at the library, so its message names the file and not the function. The
// second finds the library and fails at the function, so its message names both.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingBinding,
    ::testing::Values(
        MissingCase{"libnothere.so", "FindBoard1", "Run-time error '53':\n\nFile not found: libnothere.so"},
        MissingCase{la7090dll::File, "NoSuchFunction",
                    "Run-time error '453':\n\nCan't find DLL entry point NoSuchFunction in libla7090dll.so"}));

// Run by CTest after installing into a temporary prefix.
TEST(Installed, ProgramAndLibrariesAreWhereTheBindingLooks) {
  const QString prefix = qEnvironmentVariable("O7090_TEST_PREFIX");
  if (prefix.isEmpty()) GTEST_SKIP() << "run after the install step (ctest)";
  const QString bin = QDir(prefix).filePath(qEnvironmentVariable("O7090_TEST_BINDIR", "bin"));
  EXPECT_TRUE(QFileInfo(QDir(bin).filePath("O7090")).isExecutable());
  for (const auto& [file, function] : {std::pair{la7090dll::File, "FindBoard1"}, std::pair{out7090::File, "DrawLa"}}) {
    const QString path = binding::locateLibrary(bin, file);
    ASSERT_FALSE(path.isEmpty()) << file;
    // The slash after the prefix keeps a neighbour out: with prefix /tmp/a, a library in /tmp/ab
    // would otherwise pass.
    EXPECT_TRUE(path.startsWith(QDir::cleanPath(prefix) + '/')) << path.toStdString();
    // RTLD_NOW resolves the library's symbols while loading, so an unmet dependency fails here and
    // not at a later call.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, function), nullptr) << function;
  }
}

}  // namespace
