#pragma once

// The settings file: one positional text layout shared by "la7090.ini", the
// user's "*.ini" files and the "cfg" file beside every capture-data file.
//
// The layout is described once, as a table of fields in file order
// (settingsLayout()); the writer and the reader both walk that table. A field
// is an empty line, a label line alone, the model line, a value (usually after
// its label line; the two header values share one line with their key) or a
// spare line. Each value knows where it lives: in the shared state, or, for
// what the program keeps in window controls and menu check marks, in a
// SettingsSnapshot that the window code fills before a write and pushes into
// the controls after a read.
//
// The file is Latin-1 text; every line ends with CR LF, the last one included.
// Numbers are written as Str writes them, followed by one blank (" 5 ", "-3 ");
// Booleans as "True"/"False"; texts as stored, a CR, LF or NUL inside one
// written as a blank so that no later line can shift. Each value is written
// as the reader takes it, so every file the program writes reads back and
// writes again unchanged: a number outside its field's domain as the nearest
// end of it (NaN as 0), a text without the blanks around it and cut to 1024
// characters, a pattern text at its length.
//
// Reading is in two stages. readSettingsFile() checks the whole file first
// (header, every label and empty line, every value against its type and its
// valid range) and builds a SettingsImage without touching any state; a
// damaged file is refused as a whole and the result names its first bad line.
// applySettings() then copies a valid image into the state and the snapshot
// in file order, calling the window code's steps (SettingsSteps) between the
// sections where the controls must follow.
//
//   SettingsRead read = readSettingsFile(path, shared().MemCode);
//   if (!read.applicable()) { show read.message(path) unless it is empty; return; }
//   SettingsSnapshot shown;
//   applySettings(read.image, shared(), shown, steps);

#include "state/program_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct SettingsSteps;

// Values of the settings file that the program keeps in window controls and
// menu check marks rather than in the shared state. Before a write the window
// code fills it from the controls; after applySettings() it holds what the
// file says and the steps put it into the controls.
struct SettingsSnapshot {
    // Positions in twips: the main window Qvd83 and the parameter window Form2.
    float mainLeft = 0;
    float mainTop = 0;
    float mainWidth = 0;
    float mainHeight = 0;    // applied only while MonitorMode is 255
    float paramLeft = 0;
    float paramTop = 0;
    // Written from the main window's rate scroll bar VScroll5; read: the entry
    // that Form2.Combo1(2) selects (RateIdx takes it too).
    std::int16_t rateEntry = 0;
    // Written from the main window's memory scroll bar VScroll4; read: the
    // entry that Form2.Combo3(0) selects (a stored -1 is read as 0).
    std::int16_t memoryEntry = 0;
    // Menu check marks.
    bool statusBar = false;           // mnuViewStatusBar (the file's "tool bar" and "status bar" lines)
    bool displayTime = false;         // displaytime
    bool displaySample = false;       // displaysample
    bool displayFrequency = false;    // displayFrequency
    bool clockInternal = false;       // mnuInternal(0) "&Internal"
    bool clockRising = false;         // mnurising(0) "&Rising (ch31)"
    bool clockFalling = false;        // mnurising(1) "&Falling (ch31)"
    bool data2timing = false;         // data2timing
    bool data2timingbyauto = false;   // data2timingbyauto
    bool timingPersistence = false;   // timingpersistence
    bool refreshScreen = false;       // refreshscreen
    bool stateView = false;           // munsTATEview (the file's "statedis" line)
};

// Sections of the layout, in file order. Each ends where the reader hands
// over to the window code (SettingsSteps).
enum class SettingsSection : std::uint8_t {
    Header,        // "Model=la7090", "AutoSavesetting=", "AutoLoadsetting="
    ChannelMode,   // the empty line and "LAPorts8 (channelmode)"
    WindowPlaces,  // main and parameter window positions
    ClockSource,   // "clock source"
    Acquisition,   // "TrigCh" to "Depth"
    Rate,          // "Rate0"
    Memory,        // "ABuflen"
    Views,         // "chmode" and the four timing-window blocks
    Colors,        // palette ("User color") and Scolor
    TriggerWords,  // Trans and trigger words 0 to 15
    MenuTicks,     // "tool bar" to "data2timingbyauto"
    TimingShown,   // the four "munTiming" lines
    DisplayTicks,  // "timingpersistence", "refreshscreen"
    Tables,        // groups, state columns, mnemonics, search, tracks, trigger levels, serial trigger
    Spare,         // 100 "spare" lines, written, never read
};

// Element types a value can have; the C++ type of its destination decides.
enum class SettingsType : std::uint8_t { Byte, Int16, Int32, Single, Double, Bool, Text };

// Where a value lives: an element of the state or of the snapshot.
struct SettingsSlot {
    void* (*base)(ProgramState&, SettingsSnapshot&) = nullptr;  // element 0 of the destination
    std::uint32_t index = 0;                                     // element position from there
    SettingsType type = SettingsType::Byte;

    void* address(ProgramState& s, SettingsSnapshot& n) const;
    explicit operator bool() const { return base != nullptr; }
    friend bool operator==(const SettingsSlot&, const SettingsSlot&) = default;
};

// What a value may hold. Whole numbers are checked against [min, max] after
// rounding (halves to even); reals must be finite and within [min, max],
// where the 15-digit form of the largest double (1.79769313486232E+308, past
// it) reads as the largest double.
struct SettingsDomain {
    enum class Rule : std::uint8_t {
        None,
        ChannelMode,     // then limited to what the board class offers (17: 0; 18: 0 or 1)
        NegativeAsZero,  // a negative value is read as 0
        Shown,           // "True", "False", or empty read as "False"
    };
    double min = 0;
    double max = 0;
    std::uint64_t allowed = 0;  // when not 0: only the values whose bit is set
    int length = 0;             // texts: padded with "X" or cut to this length when not 0
    Rule rule = Rule::None;
};

struct SettingsField {
    enum class Kind : std::uint8_t {
        Model,   // "Model=la7090": another first line is another model's file
        Empty,   // an empty line
        Marker,  // a label line with no value ("state", "searchgroup", ...)
        Value,   // a value line, after its label line when it has one
        Inline,  // key and value on one line ("AutoSavesetting=" 1)
        Spare,   // label "spare" and a 16-bit 0, not read
    };
    Kind kind = Kind::Empty;
    SettingsSection section = SettingsSection::Header;
    const char* label = nullptr;  // null: an unlabelled value
    std::int16_t labelNumber = -1;  // >= 0: appended to the label
    bool labelBlank = true;         // one blank between label and number ("Scolor 5", but "Ch_D5")
    int line = 0;                   // 1-based line of the value (of the line itself for the others)
    SettingsSlot slot{};
    SettingsSlot alsoInto{};        // a second destination on reading
    const SettingsDomain* domain = nullptr;

    QByteArray labelText() const;
};

// The layout, in file order. Built once.
std::span<const SettingsField> settingsLayout();

// Lines of a file written by the program.
inline constexpr int SettingsFileLines = 59178;
// The largest file the reader takes; the program writes about 0.6 MB.
inline constexpr qsizetype SettingsFileMaxBytes = 4 * 1024 * 1024;
// The default settings file; read by this bare name at start-up.
inline constexpr char DefaultSettingsFile[] = "la7090.ini";

// ---- Writing

// The whole file for the given state and snapshot.
QByteArray settingsFileBytes(const ProgramState& s, const SettingsSnapshot& shown);

struct SettingsWrite {
    bool ok = false;
    QString error{};  // why the file could not be written
    // The user's message for a failed write; empty after a good one.
    QString message(const QString& path) const;
};

// Writes the file atomically: the new file replaces the old one only once it
// is complete, so a failed or interrupted write keeps the previous file.
SettingsWrite writeSettingsFile(const QString& path, const ProgramState& s, const SettingsSnapshot& shown);

// ---- Reading

// The parsed and validated values of one file, ready to be applied.
class SettingsImage {
public:
    SettingsImage() = default;
    bool headerOnly() const { return headerOnly_; }
    bool empty() const { return values_.empty(); }

private:
    struct Value {
        double number = 0;
        QString text;
    };
    friend struct SettingsParser;
    friend void applySettings(const SettingsImage&, ProgramState&, SettingsSnapshot&, const SettingsSteps&);

    std::vector<Value> values_;  // one per Value and Inline field, in file order
    bool headerOnly_ = false;
};

struct SettingsRead {
    enum class Status {
        Missing,     // no such file: nothing changes, nothing is said
        Unreadable,  // the file exists but cannot be read
        OtherModel,  // the first line is not "Model=la7090"
        Damaged,     // refused as a whole: `line` is the first bad line
        HeaderOnly,  // the default file saved without "&Auto Save Setting": only the three header lines apply
        Complete,
    };
    Status status = Status::Missing;
    int line = 0;    // Damaged: the first bad line, 1-based
    QString reason;  // Damaged, Unreadable: what is wrong
    SettingsImage image;

    bool applicable() const { return status == Status::HeaderOnly || status == Status::Complete; }
    // The user's message: "Model or Version not match!!" for another model, a
    // text naming the line for a damaged file; empty when nothing is to be said.
    QString message(const QString& path) const;
};

// Reads and checks a settings file. Only the three header lines are taken
// when the path is exactly DefaultSettingsFile (the bare name start-up uses)
// and the file holds AutoSavesetting 0. boardClass (MemCode) decides how far
// a stored channel mode may go.
SettingsRead readSettingsFile(const QString& path, std::uint8_t boardClass);
// The same with the "la7090.ini" rule given: for a bare name resolved into
// another folder before reading.
SettingsRead readSettingsFile(const QString& path, std::uint8_t boardClass, bool headerOnlyUnlessAutoSave);

// The same for bytes already in memory; headerOnlyUnlessAutoSave applies the
// "la7090.ini" rule.
SettingsRead parseSettings(QByteArrayView bytes, bool headerOnlyUnlessAutoSave, std::uint8_t boardClass);

// ---- Applying

// The window code's part of reading a file, one step after each section's
// values have been copied (empty steps are skipped). In order:
struct SettingsSteps {
    // After the header: tick mnuAutoSaveSetting when AutoSavesetting is 1. A
    // header-only image ends here.
    std::function<void()> header;
    // Qvd83 and Form2 to the normal window state; Form2.Combo7 selects
    // chmode (LAPorts(25)); Form2.Combo7_Change.
    std::function<void()> channelMode;
    // Qvd83 Left, Top, Width (Height only while MonitorMode is 255); Form2 Left, Top.
    std::function<void()> windowPlaces;
    // Form2.Combo2 selects the entry of ClockSource: 0, 1, 2 as 0, 1, 2; 6 as 3; 8 as 4.
    std::function<void()> clockSource;
    // Form2.Combo1(2) selects rateEntry (RateIdx already holds it).
    std::function<void()> rate;
    // Form2.Combo3(0) selects memoryEntry; ApplyMemoryDepth.
    std::function<void()> memory;
    // The colour dialog's palette buttons CommandColor(0 to 47) take UserColor(0 to 47).
    std::function<void()> colors;
    // With Updating 33: Form2.Text2(0 to 3) and Qvd83.Text6(0 to 3) show
    // TrigWord(0 to 3); then Updating 0. The masks wait for `finish`, when
    // every trigger word has been read.
    std::function<void()> triggerWords;
    // mnuViewStatusBar, displaytime, displaysample, displayFrequency,
    // mnuInternal(0), mnurising(0), mnurising(1), data2timing, data2timingbyauto.
    std::function<void()> menuTicks;
    // munTiming(0 to 3) ticked where TimingShown is "True", the tag of such a
    // window set to its index; ArrangeTimingView(0).
    std::function<void()> timingShown;
    // timingpersistence, refreshscreen; close the Group Setup window (state).
    std::function<void()> displayTicks;
    // munsTATEview; cursors kept inside the record; ApplyViewSetting;
    // BuildTrigWordMasks (now that all trigger words are in); close
    // frmSearch, channel, state and trig.
    std::function<void()> finish;
};

// Copies a valid image into the state and the snapshot, section by section in
// file order, running each section's step after it.
void applySettings(const SettingsImage& image, ProgramState& s, SettingsSnapshot& shown,
                   const SettingsSteps& steps = {});
