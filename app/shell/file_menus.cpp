// The File menu's settings items, the auto-save series of "Save Data after
// capture" and the channel text export, with the file request they share.

#include "forms/forms.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "shell/text_export.h"

#include <QFileInfo>

namespace {

constexpr char OverwriteQuestion[] = "This file already exists. Overwrite File?";

}  // namespace

// A path that does not exist yet is accepted without a question; for an existing one only the
// answer No refuses.
bool MayReplaceFile(const QString& path) {
  return !QFileInfo::exists(path) || forms::MsgBox(OverwriteQuestion, forms::vbYesNo) != forms::vbNo;
}

// The handlers capture this form, so it must outlive the menu items. Items in a control array also
// pass the index of the one clicked.
void Qvd83::connectFileMenus() {
  mnuFileOpen->Click = [this] { mnuFileOpen_Click(); };
  mnuLoaddata.Click = [this](int i) { mnuLoaddata_Click(i); };
  mnuFileSaveAs->Click = [this] { mnuFileSaveAs_Click(); };
  menutime.Click = [this](int i) { menutime_Click(i); };
  mnuSaveTxtCh.Click = [this](int i) { mnuSaveTxtCh_Click(i); };
  mnuSaveSetting->Click = [this] { mnuSaveSetting_Click(); };
  mnuLoadSetting->Click = [this] { mnuLoadSetting_Click(); };
  mnuLoaddefaultSetting->Click = [this] { mnuLoaddefaultSetting_Click(); };
  mnuAutoSaveSetting->Click = [this] { mnuAutoSaveSetting_Click(); };
}

// Sets every dialog property on each call, because all requests share one dialog and would
// otherwise inherit the last title, filter or name. Callers take false as "no file chosen" and
// return before changing the shared state.
bool Qvd83::chooseFile(bool save, const QString& title, const QString& filter, const QString& name) {
  CommonDialog1->setDialogTitle(title);
  CommonDialog1->setInitDir(shared().AppPath);
  CommonDialog1->setFilter(filter);
  CommonDialog1->setFileName(name);
  return save ? CommonDialog1->ShowSave() : CommonDialog1->ShowOpen();
}

// ---- Settings files -------------------------------------------------------------

void Qvd83::mnuSaveSetting_Click() {
  if (!chooseFile(true, "Save Setting As", "Cfg File (*.ini)|*.ini")) return;
  ProgramState& s = shared();
  // FileName changes here even if the user then declines to overwrite the file.
  s.FileName = CommonDialog1->FileName();
  if (MayReplaceFile(s.FileName)) SaveSettingFile(s.FileName);
}

void Qvd83::mnuLoadSetting_Click() {
  if (!chooseFile(false, "Load Setting", "Cfg File (*.ini)|*.ini")) return;
  ProgramState& s = shared();
  s.FileName = CommonDialog1->FileName();
  LoadSettingFile(s.FileName);
}

void Qvd83::mnuLoaddefaultSetting_Click() {
  // Differs from mnuLoadSetting_Click in offering the name "Default"; the user can still pick
  // another file.
  if (!chooseFile(false, "Load Setting", "Cfg File (*.INI)|*.INI", "Default")) return;
  ProgramState& s = shared();
  s.FileName = CommonDialog1->FileName();
  LoadSettingFile(s.FileName);
}

void Qvd83::mnuAutoSaveSetting_Click() {
  mnuAutoSaveSetting->setChecked(!mnuAutoSaveSetting->Checked());
  shared().AutoSavesetting = mnuAutoSaveSetting->Checked() ? 1 : 0;
}

// ---- Auto-save series ------------------------------------------------------------

void Qvd83::menutime_Click(int index) {
  static constexpr std::int32_t SeriesLength[] = {10, 100, 1000};
  ProgramState& s = shared();
  // Read before the loop below, which changes the tick it depends on.
  const bool ticked = !menutime(index).Checked();
  // At most one length stays ticked, and clicking the ticked one clears all three.
  for (int i = 0; i < 3; ++i) menutime(i).setChecked(i == index && ticked);
  // Numbering restarts at 0 on each click, so AutoSaveCapture begins again with the first file
  // name. With index 1 the series runs from 0 to 99.
  s.AutoSaveNo = 0;
  // Unticked, auto-save is off and the length of the last series stays.
  if (ticked) s.AutoSaveMax = SeriesLength[index];
}

// ---- Channel text export -------------------------------------------------------------

void Qvd83::mnuSaveTxtCh_Click(int index) {
  if (!chooseFile(true, "Save Ch Data(text format) As", "txt File (*.txt)|*.txt")) return;
  ProgramState& s = shared();
  s.FileName = CommonDialog1->FileName();
  if (MayReplaceFile(s.FileName)) Savetxt(s.FileName, index);
}

void Qvd83::Savetxt(const QString& fileName, int) {
  const ProgramState& s = shared();
  // Exports the record shown in the current window.
  const ChannelTextResult result = exportChannelText(fileName, s, s.WinRec(s.CurWin));
  // Only a failed write is reported; any other end of the export passes without a message.
  if (result.end == ChannelTextResult::End::WriteFailed) {
    forms::MsgBox("The text file " + fileName + " could not be written (" + result.error +
                      "). Any previous file is kept unchanged.",
                  forms::vbOKOnly | forms::vbExclamation);
  }
}
