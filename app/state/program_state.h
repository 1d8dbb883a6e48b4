#pragma once

// The program's shared state: every setting, table, buffer and flag that the
// windows and the procedures of the program read and write directly, under its
// own name and with its own element type:
//   byte = std::uint8_t, int16 = std::int16_t, int32 = std::int32_t,
//   single = float, double = double, text = QString, window = form1*.
// Tables are Table<T, upper bounds...> (state/table.h); the capture memory is
// CaptureMemory (state/capture_memory.h).
//
// Everything starts at zero or empty; the start-up sequence fills the defaults,
// and "&Reset" runs it again on the same object without clearing it first. The
// one exception is named at its member.
//
// The program has one instance, reached through shared(). A test opens a
// StateScope to work on a fresh instance of its own:
//
//   StateScope scope;            // shared() is a new, all-zero instance
//   shared().MaxRec = 3;
//                                // leaving the scope brings back the previous one

#include "state/capture_memory.h"
#include "state/table.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

class form1;  // the timing window

struct ProgramState {
    ProgramState() = default;
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // ---- Board and driver blocks (passed by reference to the driver; LAPorts
    //      also to every entry point of the rendering library)
    Table<std::uint8_t, 1100> LAPorts;    // board information and the driver's register image; see LAPortsIndex
    Table<std::int16_t, 1100> DevPara;    // device configuration block (1009 = kind of USB driver)
    Table<std::int16_t, 0> PortBase;      // element 0: port argument of every driver call after detection
    std::int32_t OSType = 0;              // 0 Win32s, 1 Windows 95/98/Me, 2 NT family
    std::uint8_t MemCode = 0;             // board class (BoardClass); always written together with MemCodeArr(0)
    Table<std::uint8_t, 1> MemCodeArr;    // element 0: copy of MemCode for the rendering library
    std::uint8_t BoardFound = 0;          // 1 when detection found a board
    std::int32_t TwoBoards = 0;           // result of the two-board test, set where a data file is saved or opened
    std::int32_t MaxCh = 0;               // highest channel: 63 with two boards, else 31
    Table<std::uint8_t, 264> ChEnable;    // per channel 1 when present in model and channel mode
    std::uint8_t NewDriver = 0;           // set to 1 before every detection call
    Table<std::uint8_t, 10> FindPara;     // handed to the detection call; nothing fills or reads it

    // ---- Capture memory and records
    CaptureMemory CapBuf;                 // (0 To 1023, 0 To v, 0 To 15, 0 To MaxRec) bytes
    std::int32_t MaxRec = 0;              // highest record and timing-window index in use: 1, 3 or 9
    Table<std::int32_t, 19> WinRec;       // record shown by each timing window
    std::int32_t NextRec = 0;             // record of the next capture under automatic assignment
    Table<std::int32_t, 20> CapTime;      // per record: tick count (ms) at the end of its last capture
    Table<std::int32_t, 9> TrigDelayPos;  // per record: pre-trigger count handed to the driver
    Table<std::int32_t, 50, 9> Adjaddr;   // (0, r) first valid sample of record r, (3, r) column offset
    Table<std::int32_t, 9> AlignedCapTime;  // per record: the CapTime whose alignment Adjaddr(0, r) holds
    Table<std::int32_t, 50, 9> MAdjaddr;  // only stored in and restored from the settings file
    Table<std::int32_t, 150> EndOut;      // read-out result; element 0 = trigger-aligned first sample
    Table<std::int32_t, 20> ReqLen;       // elements 0 to 3 = MemSize before each driver call
    Table<std::uint8_t, 20> GroupDone;    // elements 0 to 3 = 1 before the read-out
    Table<std::int16_t, 10> ThreshWords;  // elements 0 and 1: thresholds at capture start, clamped by the driver
    std::int32_t MemSize = 0;             // samples per channel, 8192 to 4194304
    std::int32_t RecLen = 0;              // samples in use per record: MemSize - 32
    std::uint8_t MemSizeCode = 0;         // memory size code (6 = 8k ... 16 = 4Mega), also the zoom limit
    std::int32_t MemBlock = 0;            // 1024, the unit of the memory sizes

    // ---- Timing windows (index w = 0 to MaxRec; the tables are larger than needed)
    Table<form1*, 19> TimingWin;          // the timing windows; each knows its index through its Tag
    Table<QString, 20> TimingShown;       // "True"/"False": Timing menu item of the window ticked
    std::int32_t CurWin = 0;              // index of the timing window being worked on
    Table<std::uint8_t, 20> Zoom;         // zoom list index 0 ("Magnify 50") to 12 ("Magnify 1/200")
    Table<float, 20> ZoomFactor;          // pixels per sample; 0 counts as 1
    Table<std::uint8_t, 20> ViewObject;   // what a zoom keeps in view: 0 A, 1 B, 2 T, 3 screen
    Table<std::int32_t, 10, 10> CursorPos;  // (w, kind), kinds in CursorKind
    Table<std::int32_t, 1000> Scolor;     // RGB colour by role, roles in ScolorRole
    Table<std::int32_t, 120> UserColor;   // 0 to 47: the colour dialog's palette
    std::int32_t WhiteColor = 0;          // RGB(255, 255, 255), text of the state list and background roles
    std::int32_t PickColor = 0;           // palette colour picked last in the colour dialog
    std::int32_t TimingBackColor = 0;     // timing background while the colour dialog repaints its roles
    std::uint8_t MonitorMode = 0;         // 255: timing windows are children of the main window; 0: free windows

    // ---- Display rows and tracks (view v = 0 to 9, display row r = 0 to 159)
    Table<std::uint8_t, 159, 9> ChOrder;      // (r, v): RowCode, 0-29 group, 30 + c channel c
    Table<std::uint8_t, 9, 159> TrackHeight;  // (v, r): height code 0-5; views run fastest here
    Table<std::uint8_t, 9, 159> ChDisplay;    // (v, r): 0 shown, 1 hidden
    Table<QString, 9, 159> ChName;            // (v, r): row label
    Table<QString, 159> ChNameList;           // name of each channel
    Table<std::int32_t, 9, 30> StateColGroup;    // (v, c): group of state-list column c
    Table<std::int32_t, 9, 29> StateColDisplay;  // (v, c): 0 shown, 1 hidden
    std::int32_t EditView = 0;            // view edited in the channel window
    std::int32_t EditCh = 0;              // channel whose name the channel window edits

    // ---- Groups (GroupTable) and user mnemonic tables (UserTable)
    Table<QString, 29> StateName;         // group names
    Table<std::int32_t, 29> StateBase;    // 0 HEX, 1 DEC, 2 ASC, 3 BIN, 4-7 USER0-USER3
    Table<std::int32_t, 29> StateMsb;     // bits - 1
    Table<std::int32_t, 31, 29> StateCh;  // (b, g): channel of bit b of group g
    Table<std::int32_t, 0> StateCur;      // element 0: group edited in Group Setup
    Table<QString, 255, 3> UserWord;      // (c, t): 24 characters "0", "1", "x", D23 first
    Table<std::uint8_t, 23, 255, 3> UserWordBits;  // (l, c, t): 0 don't care, 48 must be 0, 49 must be 1
    Table<QString, 255, 3> UserMnemonic;  // (c, t): mnemonic as typed
    Table<std::uint8_t, 8192> UserMnemonicText;  // byte t·2048 + c·8 + i: 8 blank-padded bytes per code
    std::int32_t UserCode = 0;            // code edited in Group Setup
    Table<std::uint8_t, 3, 29, 30> StateVal;    // state list: value bytes, least significant first
    Table<std::uint8_t, 31, 29, 30> StateBits;  // state list: characters "0"/"1", byte l = bit l
    Table<std::int32_t, 29, 29> StateSym;       // state list: first matching mnemonic code, 1000 none
    Table<std::int32_t, 30> StateColX;    // x of the state-list columns while drawing
    Table<std::uint8_t, 69> VbarData;     // level of each display row's channel at one sample
    Table<std::uint8_t, 69> CursorAData;  // copies of VbarData at cursor A,
    Table<std::uint8_t, 69> CursorBData;  //   cursor B
    Table<std::uint8_t, 69> TrigBarData;  //   and the trigger cursor

    // ---- Trigger levels (0 to 511) and words
    Table<std::int32_t, 522> trigseq;     // word number + 1, 0 = none
    Table<std::int32_t, 522> TrigMode;    // 0 "Event", 1 "Delay"
    Table<std::int32_t, 522> TrigEdge;    // 0 enter/match, 1 exit/no match
    Table<std::int32_t, 522> TrigNumber;  // count or delay multiplier, 1 to 1048576
    Table<std::int32_t, 522> TrigRate;    // delay unit 0 ("10ns") to 24 ("1s")
    Table<std::int32_t, 522> TrigIf;      // 1 = "else go to level 0"
    Table<std::int32_t, 522> TrigAndOr;   // 0 AND, 1 OR
    Table<QString, 20880> TrigWord;       // 8w + j: byte j of word w, channel 8j + 7 first
    Table<std::uint8_t, 70, 522> TrigWordMask;  // (column, w): pattern of word w
    Table<std::uint8_t, 70, 522> TrigBytes2;    // the patterns handed to the driver at capture start
    std::int32_t Triglevelcount = 0;      // first level shown in the trigger window (not a count)
    std::int32_t SelWord = 0;             // word shown in the trigger window's byte editor
    std::int32_t triggroupword = 0;       // word of the group editor; start level of the serial generator
    Table<std::uint8_t, 7, 521> GroupSel;  // (k, w): group of bus field k of word w
    Table<QString, 7, 521> GroupText;     // (k, w): value text of bus field k of word w
    Table<std::uint8_t, 521> GroupRadix;  // per word: 0 hexadecimal, 1 decimal
    std::int32_t WorkWord = 0;            // word being converted
    Table<QString, 512> SerialFieldName;  // captions of the serial-trigger fields
    Table<QString, 521> trigserialtext;   // value text of serial field k
    Table<std::uint8_t, 521> trigserialbit;   // bit count - 1 of serial field k
    Table<std::uint8_t, 521> SerialDontCare;  // 1 when field k is not compared
    std::uint8_t trigserialmode = 0;      // serial mode 0 to 6
    std::int32_t trigserialword = 0;      // first serial field shown
    std::uint8_t SerialRadix = 0;         // 1 hexadecimal, 2 decimal
    std::uint8_t SerialMsbFirst = 0;      // 1 = MSB first
    std::uint8_t pserialTrigrate = 0;     // width unit 0 "1ns" to 3 "1s"
    std::uint8_t pmodeTrigrate = 0;       // width comparison 0 "=", 1 ">", 2 "<"
    double trigpulseno = 0;               // serial bit width

    // ---- Search
    Table<QString, 3> SearchWord;         // 0, 1: 32-character patterns of board 1 and board 2
    Table<std::uint8_t, 3> SearchGroup;   // group of each search-by-group field
    Table<QString, 3> SearchGroupText;    // value text of each search-by-group field
    Table<std::uint8_t, 1> SearchRadix;   // element 0: 0 hexadecimal, 1 decimal
    Table<std::int32_t, 10> SearchData;   // 0-3 must-be-one bits, 4-7 don't-care bits of D15-D0 ... D63-D48

    // ---- Acquisition parameters
    std::uint8_t RateCode = 0;            // 0 = 1 GHz to 34 = 1 Hz, the driver's rate index
    std::uint8_t RateIdx = 0;             // sample-rate list index
    Table<std::uint8_t, 50> RateMap;      // rate list index -> RateCode
    std::uint8_t Depth = 0;               // 0 short memory, 1 full memory
    std::uint8_t Capture = 0;             // 0 "Single", 1 "Normal", 2 "Auto"
    std::uint8_t ClockSource = 0;         // 0 internal, 1 rising, 2 falling, 6 both edges, 8 LVDS0
    std::uint8_t ClockEdge = 0;           // clock edge flag of the capture start; never set
    std::uint8_t LVDSMODE = 0;            // 0 "No", 1 "LVDS 0-3 to ch0-3"; mirrored into LAPorts(26)
    std::uint8_t TrigCh = 0;              // trigger input selector
    // Eight bytes kept in this order; only stored and restored, set by Autoset.
    std::uint8_t TrigWd1A = 0, TrigWd1B = 0, TrigWd2A = 0, TrigWd2B = 0;
    std::uint8_t TrigWd3A = 0, TrigWd3B = 0, TrigWd4A = 0, TrigWd4B = 0;
    Table<std::uint8_t, 64> TrigSlop;     // stored and restored (0-7, 36-39)
    Table<std::uint8_t, 50> Trans;        // stored and restored (0-32, 36-39)
    Table<std::uint8_t, 20> v_tshd;       // thresholds of board 1 and 2 (76 = 0 V, 25 mV per step)
    std::int32_t TrigDelayOn = 0;         // 1 = trigger-delay mode
    std::int32_t DelayLatency = 0;        // 28, added to the trigger delay shown
    std::int32_t DelayMinBlocks = 0;      // 2 with short memory, 512 with full memory
    std::int32_t DelayBlock = 0;          // samples per trigger-delay block (512)
    // Nothing in the start-up writes TimeUnit before the sample rate is applied;
    // its value until then is 1.
    double TimeUnit = 1;                  // sample period in the unit of the rate band (ns, us or ms)
    double SamplePs = 0;                  // sample period in picoseconds
    Table<std::int32_t, 50> ZeroOffset;   // per input: zero level of the export's volt column
    Table<std::uint8_t, 50> ScaleCode;    // per input: combined scale code
    double VoltScale = 0;                 // voltage scale factor of one input
    std::int32_t VoltDiv = 0;
    std::int32_t ScaleFine = 0;           // fine step, input of combining two scale steps
    std::int32_t ScaleCoarse = 0;         // coarse step, input of the same
    std::int32_t ScaleOut = 0;            // the combined scale code

    // ---- Flags, files and run-time values
    std::uint8_t Updating = 0;            // re-entry guard: 33 while code sets controls, 44 while a track loads
    std::uint8_t ParamChanged = 0;        // acquisition settings changed
    std::uint8_t StopReq = 0;             // 1 = stop the acquisition loop
    std::uint8_t AutoTrigDue = 0;         // 1 once the auto-trigger time-out has passed
    std::int32_t CapCount = 0;            // number of the current acquisition within a run
    std::uint8_t Persist = 0;             // timing persistence: the picture is not cleared before drawing
    std::uint8_t ClearBeforeDraw = 0;     // 1 = clear the picture before drawing unless Persist
    std::uint8_t ScrollBusy = 0;          // scroll echo guard of the timing windows: 0, 33, 55 or 99
    std::int32_t Dragging = 0;            // 1 while a move in the trace area is processed
    std::int32_t DragMoves = 0;           // moves since the last completed window redraw
    std::uint8_t PicDrag = 0;             // trace-area drag: 0 A, 1 B, 2 T, 3 pan
    std::uint8_t BarDrag = 0;             // screen-bar drag: 0 A, 1 B, 2 T, 3 screen, 99 none
    std::int32_t PanX = 0;
    std::int32_t BarX = 0;
    std::int32_t BarY = 0;
    std::int32_t DrawWidth = 0;           // trace-area width of the window drawn last, in pixels
    std::int32_t DrawCols = 0;
    std::int32_t RowTop = 0;              // running y of the rows
    std::int32_t StartPos = 0;
    double SampleDelta = 0;
    double TimeDeltaPs = 0;
    double RefValue = 0;                  // unit step of the time read-outs (1000)
    std::int16_t ExcelRun = 0;            // 1 while the Excel export writes
    QString AppPath;                      // the program folder
    QString FileName;                     // file handed to the settings and data-file procedures
    QString CfgFileName;                  // settings file beside a data file
    std::uint8_t AutoSavesetting = 0;     // 1 = "&Auto Save Setting" ticked
    std::uint8_t AutoLoadsetting = 0;     // stored in the settings file and read back only
    std::int32_t AutoSaveNo = 0;          // number of the next auto-saved data file
    std::int32_t AutoSaveMax = 0;         // 10, 100 or 1000
    std::uint8_t ModelOpt = 0;            // model dialog: 0 250 MHz, 1 500 MHz, 2 1 GHz
    QString FormDone;                     // empty while the model dialog is open, "OK" once closed
};

// The current instance: the program's own, or the one of the innermost open
// StateScope. The program's instance is created at the first call, during
// start-up, and lives to the end of the process.
ProgramState& shared();

// A fresh all-zero instance that is the current one while the scope is open.
// Scopes nest; each brings back the instance that was current before it.
class StateScope {
public:
    StateScope();
    ~StateScope();
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

    ProgramState& get() noexcept { return *fresh_; }

private:
    std::unique_ptr<ProgramState> fresh_;
    ProgramState* previous_;
};

// ---- Names of indexes the program uses

// Elements of LAPorts that the program reads or writes; every other element is
// the driver's own register image.
namespace LAPortsIndex {
inline constexpr int BoardType = 20;      // type of board 1 (0 none, 2 to 5)
inline constexpr int TrigLevelOpt = 21;   // 0 = 512 levels, 1 = 8, 2 = 2
inline constexpr int Board2Type = 22;     // type of board 2, 0 = none
inline constexpr int Board2Present = 23;  // Board2Answered when board 2 answers
inline constexpr int chmode = 25;         // channel mode 0, 1 or 2
inline constexpr int LvdsInput = 26;      // 1 = LVDS inputs (mirror of LVDSMODE)
inline constexpr int IfMode = 35;         // 0 EPP, 1 bidirectional port, 3 USB 1.1, 4 USB 2.0
inline constexpr int UsbBoard = 1007;     // 4 after a USB board was identified
inline constexpr int PortFound = 1008;    // 0 none, 1 EPP, 2 bidirectional port, 3 USB 1.1, 4 USB 2.0
}  // namespace LAPortsIndex

inline constexpr std::uint8_t Board2Answered = 128;

// The two-board test: board 2 answered and has a type. True for 64 channels
// ("board1"/"board2"), false for 32.
inline bool hasTwoBoards(const ProgramState& s)
{
    return s.LAPorts(LAPortsIndex::Board2Present) == Board2Answered && s.LAPorts(LAPortsIndex::Board2Type) != 0;
}

// Kinds of CursorPos(w, kind).
namespace CursorKind {
inline constexpr int A = 0;
inline constexpr int B = 1;
inline constexpr int T = 2;            // trigger cursor
inline constexpr int FirstSample = 3;  // first sample shown
inline constexpr int V1 = 4;
inline constexpr int V2 = 5;
inline constexpr int FirstRow = 6;     // first display row shown
inline constexpr int TrigDelay = 7;    // trigger-delay scroll value
inline constexpr int RowsShown = 8;
}  // namespace CursorKind

// Roles of Scolor.
namespace ScolorRole {
inline constexpr int ScreenBackground = 0;
inline constexpr int CursorA = 1;
inline constexpr int CursorB = 2;
inline constexpr int TriggerBar = 5;   // trigger bar and trigger cursor labels
inline constexpr int FirstRow = 6;     // trace and label colour of display row r is FirstRow + r (r 0 to 69)
inline constexpr int TimingBackground = 542;
}  // namespace ScolorRole

// ---- Tables handed to a library: their element width and element count are
//      part of the interface with it, so they are fixed here.
template <auto ProgramState::*Member, std::size_t Width, std::size_t Count>
inline constexpr bool libraryLayout = [] {
    using T = std::remove_cvref_t<decltype(std::declval<ProgramState&>().*Member)>;
    return sizeof(typename T::value_type) == Width && T::count == Count;
}();

static_assert(libraryLayout<&ProgramState::LAPorts, 1, 1101>);
static_assert(libraryLayout<&ProgramState::DevPara, 2, 1101>);
static_assert(libraryLayout<&ProgramState::PortBase, 2, 1>);
static_assert(libraryLayout<&ProgramState::MemCodeArr, 1, 2>);
static_assert(libraryLayout<&ProgramState::FindPara, 1, 11>);
static_assert(libraryLayout<&ProgramState::ReqLen, 4, 21>);
static_assert(libraryLayout<&ProgramState::GroupDone, 1, 21>);
static_assert(libraryLayout<&ProgramState::ThreshWords, 2, 11>);
static_assert(libraryLayout<&ProgramState::EndOut, 4, 151>);
static_assert(libraryLayout<&ProgramState::Adjaddr, 4, 51 * 10>);
static_assert(libraryLayout<&ProgramState::ChOrder, 1, 160 * 10>);
static_assert(libraryLayout<&ProgramState::StateColDisplay, 4, 10 * 30>);
static_assert(libraryLayout<&ProgramState::StateBase, 4, 30>);
static_assert(libraryLayout<&ProgramState::StateMsb, 4, 30>);
static_assert(libraryLayout<&ProgramState::StateCh, 4, 32 * 30>);
static_assert(libraryLayout<&ProgramState::UserWordBits, 1, 24 * 256 * 4>);
static_assert(libraryLayout<&ProgramState::UserMnemonicText, 1, 8193>);
static_assert(libraryLayout<&ProgramState::StateVal, 1, 4 * 30 * 31>);
static_assert(libraryLayout<&ProgramState::StateBits, 1, 32 * 30 * 31>);
static_assert(libraryLayout<&ProgramState::StateSym, 4, 30 * 30>);
static_assert(libraryLayout<&ProgramState::VbarData, 1, 70>);
static_assert(libraryLayout<&ProgramState::SearchData, 4, 11>);
static_assert(libraryLayout<&ProgramState::TrigBytes2, 1, 71 * 523>);
static_assert(libraryLayout<&ProgramState::trigseq, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigMode, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigEdge, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigNumber, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigRate, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigIf, 4, 523>);
static_assert(libraryLayout<&ProgramState::TrigAndOr, 4, 523>);
static_assert(sizeof(ProgramState::MemCode) == 1, "MemCode is handed to the rendering library by reference");
