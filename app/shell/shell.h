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

void LoadSettingFile(const QString& fileName);
void SaveSettingFile(const QString& fileName);

// ---- Capture data and the acquisition run -----------------------------------------

// Writes record `record` of CapBuf into the data file `path` (vc_savedata),
// block by block. The settings file beside it is written by the caller.
void SaveCaptureData(const QString& path, std::int32_t record);

// Ends every acquisition run in progress: its wait ends without read-out and
// the run returns at its next test, whatever StopReq says then. "&Reset" and
// the program's end call it before the capture memory and the timing windows
// are made anew or go.
void EndAcquisitionRuns();
