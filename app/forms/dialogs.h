#pragma once
// Message boxes, the common dialogs and the desktop behind one service that
// tests replace. Everything the program asks the user in a dialog, and every
// form it shows, passes through dialogs().

#include "forms/runtime.h"

#include <QString>
#include <QUrl>

#include <optional>

class QPrinter;

namespace forms {

class Form;

/// Button sets, icons and default buttons of MsgBox; add one of each group.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

/// What MsgBox returns: the button the user chose.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

/// Flags of the file dialogs (CommonDialog::Flags) the runtime honours.
enum FileDialogFlags : int {
  cdlOFNOverwritePrompt = 0x2,   ///< the save dialog asks before replacing a file
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,  ///< the open dialog accepts only existing files
};

/// A file open or save request as CommonDialog makes it.
struct FileRequest {
  QString title;
  QString initDir;
  QString filter;     ///< the original's form: "Text (*.txt)|*.txt|All (*.*)|*.*"
  int filterIndex = 1;  ///< 1-based entry of `filter` shown first
  QString fileName;   ///< name offered in the name field
  int flags = 0;      ///< FileDialogFlags
};

/// The user's answer to a file request; nothing when cancelled.
struct FileChoice {
  QString fileName;     ///< full path
  int filterIndex = 1;  ///< 1-based entry of the filter that was in force
};

/// The service. The runtime's default uses Qt dialogs; tests install their
/// own with setDialogs.
class DialogService {
 public:
  virtual ~DialogService() = default;

  /// A message box; `buttons` adds a MsgBoxStyle of each group; an empty
  /// title means the application name. Returns a MsgBoxResult.
  virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
  virtual std::optional<FileChoice> openFile(const FileRequest& request) = 0;
  virtual std::optional<FileChoice> saveFile(const FileRequest& request) = 0;
  /// The colour dialog; nothing when cancelled.
  virtual std::optional<ColorRef> chooseColor(ColorRef initial, const QString& title) = 0;
  /// The printer dialog on `printer`; false when cancelled.
  virtual bool choosePrinter(QPrinter& printer, const QString& title) = 0;
  /// Opens a file or a web page with the desktop; never through a shell.
  virtual bool openUrl(const QUrl& url) = 0;
  /// True when the desktop has an application for files of `mimeType`
  /// (such as "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
  /// so that openUrl of such a file would open it.
  virtual bool hasApplicationFor(const QString& mimeType) = 0;
  /// Called whenever a form is shown, modeless or modal, after it became
  /// visible and before a modal show starts waiting: a test answers a dialog
  /// window here (clicks its options and OK).
  virtual void formShown(Form& form, bool modal) = 0;
};

/// The service in force.
DialogService& dialogs();

/// Installs `service` (not owned) and returns the one it replaces; nullptr
/// puts the Qt default back.
DialogService* setDialogs(DialogService* service);

/// Shorthand for dialogs().msgBox.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});

/// The process-wide printer that the printer dialog sets up and printing uses.
QPrinter& printer();

/// The desktop-entry test behind the default hasApplicationFor: true when a
/// desktop entry (a .desktop file under an "applications" folder of the XDG
/// data folders) that is not hidden lists `mimeType` in its MimeType key.
bool desktopEntryHandles(const QString& mimeType);

/// Converts a filter of the original's form into Qt name filters, one per
/// entry; patterns are matched in any letter case, as the original's file
/// system did ("*.Qvd" also lists "x.qvd").
QStringList qtNameFilters(const QString& filter);

}  // namespace forms
