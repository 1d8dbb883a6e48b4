#pragma once
// CommonDialog: the original's common dialog control, a windowless component
// that shows the file open and save, colour and printer dialogs through the
// dialog service (dialogs.h), so that tests can answer them.
//
// Rules:
// - Filter is in the original's form, "Text (*.txt)|*.txt|All (*.*)|*.*";
//   FilterIndex (from 1) picks the entry shown first and afterwards tells
//   the one in force when the user accepted.
// - ShowOpen/ShowSave return true with FileName set to the chosen full path;
//   a cancelled dialog leaves FileName empty and returns false.
// - ShowColor returns true with Color set to the chosen colour; cancelled,
//   Color is unchanged and it returns false.
// - ShowPrinter sets up the process-wide printer() and returns false when
//   cancelled.
// - Flags: cdlOFNOverwritePrompt (the save dialog asks before replacing a
//   file), cdlOFNFileMustExist (the open dialog takes existing files only).

#include "forms/component.h"
#include "forms/dialogs.h"

namespace forms {

class CommonDialog : public Component {
 public:
  CommonDialog(Container& parent, Key key);

  QString DialogTitle() const { return request_.title; }
  void setDialogTitle(const QString& title) { request_.title = title; }
  QString InitDir() const { return request_.initDir; }
  void setInitDir(const QString& dir) { request_.initDir = dir; }
  QString Filter() const { return request_.filter; }
  void setFilter(const QString& filter) { request_.filter = filter; }
  int FilterIndex() const { return request_.filterIndex; }
  void setFilterIndex(int index) { request_.filterIndex = index; }
  QString FileName() const { return request_.fileName; }
  void setFileName(const QString& name) { request_.fileName = name; }
  int Flags() const { return request_.flags; }
  void setFlags(int flags) { request_.flags = flags; }
  ColorRef Color() const { return color_; }
  void setColor(ColorRef c) { color_ = c; }

  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();
  bool ShowPrinter();

 private:
  bool takeFile(const std::optional<FileChoice>& choice);
  FileRequest request_;
  ColorRef color_ = 0;
};

}  // namespace forms
