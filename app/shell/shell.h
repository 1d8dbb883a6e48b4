#pragma once
// The shared procedures of the main program's own part: board detection, the
// model set-up, the defaults the start-up fills, the program's folders and
// the settings file. They work on the shared state (state/program_state.h),
// take at most a window, a file name or a value, and report no failure of
// their own.

#include "shell/host.h"
#include "state/program_state.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace forms {
class Form;
}

// ---- Board detection --------------------------------------------------------

// Finds the instrument through the driver (FindBoard1), sets the board class
// MemCode, BoardFound, MaxCh and DelayLatency, prepares the model dialog for a
// found board or for demo mode, and tells the user in the "Reset Hardware"
// box, which offers Retry and Cancel (demo mode) when no board answered.
void DetectBoard();

// The operating-system version record; only the platform id is used.
struct OsVersionInfo {
  std::int32_t platformId = 0;  // 0 Win32s, 1 Windows 95/98/Me, 2 NT family
};

// The program runs as an NT-family program, so the driver probes USB only.
OsVersionInfo QueryOsVersion();

// Queries the version and sets OSType from it (PlatformName).
void GetWinVersion();

// Sets OSType from the platform id (1 -> 1, 2 -> 2, anything else -> 0) and
// returns the platform's kind.
QString PlatformName(const OsVersionInfo& version);

// ---- Model set-up ---------------------------------------------------------

// ChEnable by board class and channel mode.
void SetChannelEnable();

// The model's name from the board class, trigger levels and board
// configuration, or nothing for a configuration that has no name.
std::optional<QString> ModelCaption(const ProgramState& s);

// Writes ModelCaption into `form`'s caption; leaves it when there is none.
void ShowModelCaption(forms::Form& form);

// Fits the parameter window, the colour dialog, the main window's menus and
// the current timing window to the model; sets MaxCh.
void SetupModel();

// The values of the topmost flag of SetFormPos and SetTopMost.
inline constexpr int TopMostOn = -1;  // above all other windows
inline constexpr int TopMostOff = 0;  // below the topmost band
// Any other value brings the window to the top of its band.

// Puts the parameter window into the normal state, then places `form` with
// SetTopMost.
void SetFormPos(forms::Form& form, int x, int y, int topMost);

// Places `form` at screen pixel (x, y), keeping its size, and sets its place
// in the window order by `topMost`.
void SetTopMost(forms::Form& form, int x, int y, int topMost);

// ---- Start-up defaults ------------------------------------------------------

// The tables the start-up fills before detection: rate map, serial-trigger
// fields, trigger levels and words, track and state-list tables of all views.
void FillFixedTables(ProgramState& s);

// The group, channel-name, trigger-group and search defaults by the two-board
// test, then the four mnemonic tables with their three presets.
void FillBoardDefaults(ProgramState& s);

// The highest record the memory allows before the user's choice: 1, or 3
// above 200 MB, or 9 above 500 MB, each lowered one step when the memory free
// of load is short (under 64 MB for 3, under 400 MB for 9).
std::int32_t RecordRule(const MemoryStatus& memory);

// Record 0 of CapBuf: each plane p holds a counter from 40 that steps every
// 64 samples, starting at sample 50 p.
void WriteDemoPattern(ProgramState& s);

// ---- Folders and the settings file -------------------------------------------

// The program folder (the start-up keeps it in AppPath).
QString ProgramFolder();

// Where the settings file lives: the program folder, or the user's
// configuration folder when the program folder cannot be written (an
// installation in a system prefix).
QString SettingsFolder();

// `name` in the settings folder; a path with a folder is returned as it is.
QString SettingFilePath(const QString& name);

// The default settings file's bare name, as the start-up reads it.
inline constexpr char DefaultSettingName[] = "la7090.ini";

// Reads the settings file and applies it to the state and the windows. A
// relative name resolves in the settings folder; a missing file changes
// nothing. The whole file is checked before anything is applied: a file of
// another model or a damaged one is refused with a message, and the program
// keeps its settings. The bare DefaultSettingName applies beyond its header
// only when it was saved with "&Auto Save Setting" ticked. True when the
// file's values beyond its header were applied.
bool LoadSettingFile(const QString& fileName);
// Writes the settings file (a relative name in the settings folder) from the
// state and the windows. The file is replaced only once the new one is
// complete; a failed write keeps the previous file, says so, and returns false.
// The first window block's "Adjaddr" line carries the alignment of
// `dataRecord`: record 0 for a plain settings file, the record saved into the
// data file beside it for a data file's settings file (see LoadCaptureData).
bool SaveSettingFile(const QString& fileName, std::int32_t dataRecord = 0);

// Asks "This file already exists. Overwrite File?" with Yes and No when
// `path` exists; false when the user keeps the file (file_menus.cpp).
bool MayReplaceFile(const QString& path);

// ---- Capture-data files (data_files.cpp) ----------------------------------------

// The settings file beside a data file: the file name's extension replaced
// by ".cfg" (".cfg" appended to a name without one); folders stay as they are.
QString SettingsFileBeside(const QString& dataFile);

// Writes the blocks of `record` that its channel mode holds into the data
// file `path` (through vc_savedata). The previous file is replaced only by a
// complete one; a failed write keeps it, says so, and returns false.
bool SaveCaptureData(const QString& path, std::int32_t record);

// Reads the data file `path` into `record`, block by block as the channel
// mode lays them out, each block only while its load item is ticked; then
// redraws.
void LoadCaptureData(const QString& path, std::int32_t record);

// The auto-save after a read-out of `record`: while an item of "Save Data
// after capture" is ticked and the series is not complete, writes the
// series' next data file "savedata <n>.qvd" with its settings file beside it
// (in the settings folder) and counts on; a complete or failed series unticks
// the items.
void AutoSaveCapture(std::int32_t record);

// Ends every acquisition run in progress: its wait ends without read-out and
// the run returns at its next test, whatever StopReq says then. "&Reset" and
// the program's end call it before the capture memory and the timing windows
// are made anew or go.
void EndAcquisitionRuns();
