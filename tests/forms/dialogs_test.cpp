/*
 * Runs the dialogs of the forms layer without a user. A test queues an answer on the scripted
 * service, opens the dialog, then checks the return value, the control's properties and the
 * request that was recorded. Tests on the fixture share its form and script; the scripted service
 * is also tested on its own, to show that it fails a test when a dialog comes unannounced or an
 * answer is left over. Run-time error texts and the desktop entry lookup are checked here as well.
 */
#include "fixture.h"

#include <gtest/gtest-spi.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace forms;
using formstest::FormFixture;

using DialogsTest = FormFixture;

TEST(Filters, OriginalFiltersBecomeQtNameFiltersOfAnyCase) {
  // Each pattern is listed as written, then in lower and upper case, with duplicates dropped:
  // *.Qvd gives three patterns, *.txt two, and *.* stays alone. A pattern already in the
  // description is replaced, not doubled.
  EXPECT_EQ(qtNameFilters("Qvd File (*.Qvd)|*.Qvd"), QStringList{"Qvd File (*.Qvd *.qvd *.QVD)"});
  EXPECT_EQ(qtNameFilters("Text (*.txt)|*.txt|All (*.*)|*.*"),
            (QStringList{"Text (*.txt *.TXT)", "All (*.*)"}));
  EXPECT_EQ(qtNameFilters("Pictures|*.bmp;*.jpg"), QStringList{"Pictures (*.bmp *.BMP *.jpg *.JPG)"});
  EXPECT_TRUE(qtNameFilters("").isEmpty());
}

TEST_F(DialogsTest, FileDialogsFillFileNameOrLeaveItEmpty) {
  auto* cd = new CommonDialog(form, "CommonDialog1");
  cd->setDialogTitle("Save Data As");
  cd->setInitDir("/data");
  cd->setFilter("Qvd File (*.Qvd)|*.Qvd|All (*.*)|*.*");
  cd->setFileName("old.qvd");

  dialogs.answerFile("/data/run1.qvd", 2);
  EXPECT_TRUE(cd->ShowSave());
  EXPECT_EQ(cd->FileName(), "/data/run1.qvd");
  EXPECT_EQ(cd->FilterIndex(), 2);

  // No value means the user cancelled. That clears FileName, which still held "/data/run1.qvd", so
  // a caller may test it for empty.
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(cd->ShowOpen());
  EXPECT_EQ(cd->FileName(), "");

  // Fatal on a wrong count, because the lines below index into the list.
  ASSERT_EQ(dialogs.fileRequests().size(), 2u);
  const auto& save = dialogs.fileRequests()[0];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.request.title, "Save Data As");
  EXPECT_EQ(save.request.initDir, "/data");
  // The request keeps the name as it was when the dialog opened, although FileName has changed
  // twice since.
  EXPECT_EQ(save.request.fileName, "old.qvd");
  EXPECT_FALSE(dialogs.fileRequests()[1].save);
}

TEST_F(DialogsTest, ColourAndPrinterDialogs) {
  auto* cd = new CommonDialog(form, "CommonDialog1");
  cd->setColor(RGB(1, 2, 3));
  dialogs.answerColor(std::nullopt);
  EXPECT_FALSE(cd->ShowColor());
  EXPECT_EQ(cd->Color(), RGB(1, 2, 3));
  dialogs.answerColor(RGB(9, 8, 7));
  EXPECT_TRUE(cd->ShowColor());
  EXPECT_EQ(cd->Color(), RGB(9, 8, 7));
  // Both requests start from RGB(1, 2, 3): the cancelled dialog left Color alone, and the second
  // request was recorded with the colour set before its answer.
  EXPECT_EQ(dialogs.colorRequests(), (std::vector<ColorRef>{RGB(1, 2, 3), RGB(1, 2, 3)}));

  dialogs.answerPrinter(false);
  EXPECT_FALSE(cd->ShowPrinter());
  EXPECT_EQ(dialogs.printerRequests(), 1);
}

TEST_F(DialogsTest, MessageBoxesAreRecordedAndAnswered) {
  dialogs.answerMsgBox(vbRetry);
  EXPECT_EQ(MsgBox("No board found", vbRetryCancel | vbExclamation, "Reset Hardware"), vbRetry);
  ASSERT_EQ(dialogs.msgBoxes().size(), 1u);
  EXPECT_EQ(dialogs.msgBoxes()[0].title, "Reset Hardware");
  EXPECT_EQ(dialogs.msgBoxes()[0].buttons, vbRetryCancel | vbExclamation);

  // Qualified because the fixture's member of the same name hides the function inside a test.
  EXPECT_TRUE(forms::dialogs().openUrl(QUrl::fromLocalFile("/opt/o7090/manual.htm")));
  EXPECT_EQ(dialogs.openedUrls().front().toLocalFile(), "/opt/o7090/manual.htm");
}

TEST(ScriptedDialogs, UnexpectedDialogsFailTheTestWithoutHanging) {
  // The macro wants exactly one non-fatal failure with this text, so the inner check has to hold:
  // an unanswered box returns vbCancel.
  EXPECT_NONFATAL_FAILURE(
      {
        o7090::test::ScriptedDialogs d;
        EXPECT_EQ(MsgBox("Model or Version not match!!"), vbCancel);
      },
      "unexpected message box \"Model or Version not match!!\"");
  EXPECT_NONFATAL_FAILURE(
      {
        o7090::test::ScriptedDialogs d;
        Form dialog("frmSearch");
        dialog.Show(true);
        EXPECT_FALSE(dialog.Visible());
      },
      "modal form \"frmSearch\" shown with nothing to answer it");
  // Nothing is shown here, so the unused answer can only be reported when the service is destroyed
  // at the end of the block.
  EXPECT_NONFATAL_FAILURE(
      {
        o7090::test::ScriptedDialogs d;
        d.answerMsgBox(vbOK);
      },
      "never asked for");
}

TEST(RuntimeErrors, CarryTheOriginalsNumberAndText) {
  const std::pair<int, const char*> cases[] = {
      {5, "Invalid procedure call or argument"}, {6, "Overflow"}, {9, "Subscript out of range"},
      {380, "Invalid property value"},           {381, "Invalid property array index"},
  };
  for (const auto& [number, text] : cases) {
    const RuntimeError e(number);
    EXPECT_EQ(e.number(), number);
    EXPECT_EQ(e.text(), text);
  }
  EXPECT_EQ(errorMessage(RuntimeError(380)), "Run-time error '380':\n\nInvalid property value");
}

// The desktop-entry test behind "is there a program for this file type",
// on desktop entries of the test's own XDG folders.
TEST(DesktopEntries, AnEntryThatListsTheTypeAndIsNotHiddenHandlesIt) {
  QTemporaryDir home, system;
  // The variables as they were come back at the end.
  struct Variable {
    const char* name;
    // Kept apart from the value, so that a variable that was not set is removed again instead of
    // being left empty.
    bool wasSet = qEnvironmentVariableIsSet(name);
    QByteArray value = qgetenv(name);
    ~Variable() { wasSet ? qputenv(name, value) : qunsetenv(name); }
  } dataHome{"XDG_DATA_HOME"}, dataDirs{"XDG_DATA_DIRS"};
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  qputenv("XDG_DATA_DIRS", system.path().toLocal8Bit());
  const auto entry = [](const QString& folder, const QString& name, const QByteArray& text) {
    QDir().mkpath(folder);
    // Closed when the lambda returns, so the text is on disk before the lookup reads it.
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  const QString sheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  EXPECT_FALSE(desktopEntryHandles(sheet));
  entry(home.filePath("applications"), "viewer.desktop",
        "[Desktop Entry]\nName=Viewer\nMimeType=text/plain;" + sheet.toUtf8() + ";\nHidden=true\n");
  entry(system.filePath("applications"), "other.desktop", "[Desktop Entry]\nMimeType=text/plain;\n");
  entry(system.filePath("applications"), "notes.txt", "MimeType=" + sheet.toUtf8() + ";\n");
  EXPECT_FALSE(desktopEntryHandles(sheet)) << "hidden, other types, no desktop entry";
  // Found in a subfolder and as the second type of its list. Hidden=true stands in another group
  // here, so it does not hide the entry.
  entry(system.filePath("applications/office"), "calc.desktop",
        "[Desktop Entry]\nName=Calc\nMimeType=application/vnd.ms-excel;" + sheet.toUtf8() +
            ";\n[Desktop Action New]\nHidden=true\n");
  EXPECT_TRUE(desktopEntryHandles(sheet));
  // Comes from other.desktop, as viewer.desktop lists the type too but is hidden.
  EXPECT_TRUE(desktopEntryHandles("text/plain"));
  EXPECT_FALSE(desktopEntryHandles("image/png"));
}

}  // namespace
