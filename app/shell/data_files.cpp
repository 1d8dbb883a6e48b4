// Capture-data files: a ".qvd" file holds the channel groups of one record
// as raw blocks (written and read by the rendering library), and the
// settings file beside it holds the channel mode, depth and everything else
// that says how to read them. "Save Data &As..." writes the settings file
// first, "&Load Data..." reads it first; the auto-save writes a numbered
// series of both after each capture.

#include "display/display.h"
#include "forms/forms.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "shell/shell.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

// One block of a data file: block k of the file is the channel group that
// starts at `plane`, read while load item `item` is ticked.
struct DataBlock {
  int block;
  int plane;
  int item;
};

// The blocks a record's channel mode holds, those of board 2 last.
std::span<const DataBlock> dataBlocks(int channelMode, bool twoBoards) {
  static constexpr DataBlock Mode0[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
                                        {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
  static constexpr DataBlock Mode1[] = {{0, 0, 0}, {1, 2, 1}, {2, 4, 2}, {3, 6, 3}};
  static constexpr DataBlock Mode2[] = {{0, 0, 0}, {1, 4, 2}};
  switch (channelMode) {
    case 0: return std::span(Mode0).first(twoBoards ? 8 : 4);
    case 1: return std::span(Mode1).first(twoBoards ? 4 : 2);
    case 2: return std::span(Mode2).first(twoBoards ? 2 : 1);
    default: return {};
  }
}

// RecLen, cut to what one channel group of the capture memory holds (a
// group runs through one, two or four planes).
std::int32_t blockLength(const ProgramState& s, int channelMode) {
  const std::int64_t group = static_cast<std::int64_t>(s.CapBuf.samplesPerPlane()) << std::clamp(channelMode, 0, 2);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s.RecLen, 0, group));
}

int channelMode(const ProgramState& s) { return s.LAPorts(LAPortsIndex::chmode); }

void refreshTwoBoards(ProgramState& s) { s.TwoBoards = hasTwoBoards(s) ? 1 : 0; }

void reportDataWrite(const QString& path) {
  forms::MsgBox("The data file " + path + " could not be written. Any previous file is kept unchanged.",
                forms::vbOKOnly | forms::vbExclamation);
}

}  // namespace

QString SettingsFileBeside(const QString& dataFile) {
  const qsizetype nameStart = dataFile.lastIndexOf(QLatin1Char('/')) + 1;
  const QString name = dataFile.mid(nameStart);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QString beside = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".cfg");
  // A data file named like a settings file must not be overwritten by its own settings.
  if (beside.compare(name, Qt::CaseInsensitive) == 0) beside = name + QStringLiteral(".cfg");
  return dataFile.left(nameStart) + beside;
}

bool SaveCaptureData(const QString& path, std::int32_t record) {
  ProgramState& s = shared();
  refreshTwoBoards(s);
  const int mode = channelMode(s);
  const std::int32_t length = blockLength(s, mode);
  const std::uint8_t* plane0 = s.CapBuf.plane(0, record);

  // The library writes a temporary file beside the target, which replaces
  // the target only once it holds every block.
  QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
  if (!part.open()) {
    reportDataWrite(path);
    return false;
  }
  part.close();
  part.setPermissions(QFile::exists(path) ? QFile::permissions(path)
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  const QByteArray partName = QFile::encodeName(part.fileName());
  out7090::vc_savedata(plane0, length, partName.constData(), &s.MemCodeArr(0), s.LAPorts.data(), s.TwoBoards);
  const qint64 expected = static_cast<qint64>(dataBlocks(mode, s.TwoBoards == 1).size()) * length;
  if (QFileInfo(part.fileName()).size() != expected ||
      std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
    reportDataWrite(path);
    return false;
  }
  part.setAutoRemove(false);
  return true;
}

void LoadCaptureData(const QString& path, std::int32_t record) {
  ProgramState& s = shared();
  refreshTwoBoards(s);
  const int mode = channelMode(s);
  const std::int32_t length = blockLength(s, mode);
  const QByteArray name = QFile::encodeName(path);
  const Qvd83& main = forms::Instance<Qvd83>::get();
  for (const DataBlock& b : dataBlocks(mode, s.TwoBoards == 1)) {
    if (main.mnuLoaddata(b.item).Checked()) {
      out7090::vc_loaddata(s.CapBuf.plane(b.plane, record), length, name.constData(), b.block);
    }
  }
  RedrawTimings();
}

void AutoSaveCapture(std::int32_t record) {
  ProgramState& s = shared();
  Qvd83& main = forms::Instance<Qvd83>::get();
  const auto ticked = [&main] {
    return main.menutime(0).Checked() || main.menutime(1).Checked() || main.menutime(2).Checked();
  };
  bool failed = false;
  if (ticked() && s.AutoSaveNo < s.AutoSaveMax) {
    s.FileName = SettingFilePath("savedata" + forms::Str(s.AutoSaveNo) + ".qvd");
    s.CfgFileName = SettingsFileBeside(s.FileName);
    failed = !SaveSettingFile(s.CfgFileName, record) || !SaveCaptureData(s.FileName, record);
    ++s.AutoSaveNo;
  }
  // A failed file ends the series, so that its message is not repeated after every capture.
  if (s.AutoSaveNo >= s.AutoSaveMax || failed) {
    for (int i = 0; i < 3; ++i) main.menutime(i).setChecked(false);
  }
}

// ---- Menu handlers ------------------------------------------------------------

void Qvd83::mnuFileSaveAs_Click() {
  if (!chooseFile(true, "Save Data As", "Qvd File (*.Qvd)|*.Qvd")) return;
  ProgramState& s = shared();
  s.FileName = CommonDialog1->FileName();
  s.CfgFileName = SettingsFileBeside(s.FileName);
  // Either file may hold an earlier capture worth keeping.
  if ((QFileInfo::exists(s.CfgFileName) || QFileInfo::exists(s.FileName)) &&
      forms::MsgBox("This file already exists. Overwrite File?", forms::vbYesNo) == forms::vbNo) {
    return;
  }
  // Without its settings file a data file cannot be read back as it was.
  const std::int32_t record = s.WinRec(s.CurWin);
  if (!SaveSettingFile(s.CfgFileName, record)) return;
  SaveCaptureData(s.FileName, record);
}

// The data goes into the record the current window showed when the item was
// chosen (reading the settings file beside it makes window 0 current). The
// record takes the alignment of the record that was saved into the file,
// from the settings file's first window block; without a readable settings
// file it keeps its own. The settings file's other blocks name records whose
// samples it does not hold, so every other record keeps its alignment.
void Qvd83::mnuFileOpen_Click() {
  if (!chooseFile(false, "Open", "Qvd Files (*.Qvd)|*.Qvd")) return;
  ProgramState& s = shared();
  s.FileName = CommonDialog1->FileName();
  s.CfgFileName = SettingsFileBeside(s.FileName);
  const std::int32_t record = s.WinRec(s.CurWin);
  const auto alignments = s.Adjaddr;
  std::int32_t alignment = s.Adjaddr(0, record);
  if (LoadSettingFile(s.CfgFileName)) alignment = s.Adjaddr(0, 0);
  s.Adjaddr = alignments;
  s.Adjaddr(0, record) = alignment;
  s.Adjaddr(3, record) = 0;  // the column offset, which every draw starts from
  LoadCaptureData(s.FileName, record);
}

void Qvd83::mnuLoaddata_Click(int index) { mnuLoaddata(index).setChecked(!mnuLoaddata(index).Checked()); }
