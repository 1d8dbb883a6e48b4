// Writing the settings file: its line map, where each value comes from, and a
// round trip of every field.

#include "files_fixture.h"

#include "shell/settings_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <utility>

using namespace files_test;

namespace {

// One written settings file in two forms: the raw bytes, for checks on line ends and size, and the
// lines cut from them. Both are copies, so they outlive the state they were written from. File
// line n is lines[n - 1], which is why the tests below subtract one or use literal indexes one
// lower than the line number.
struct Written {
    QByteArray bytes;
    QList<QByteArray> lines;
};

// Writes a file from the start-up state with one change applied. The change runs last, so it
// overrides the start-up values, and it can touch the program state, the snapshot or both. Each
// call starts over, so changes from one call do not add up in the next.
Written writeWith(const std::function<void(ProgramState&, SettingsSnapshot&)>& change = {})
{
    // Opened before shared() is first touched, so the filling and the change happen inside this
    // scope.
    StateScope scope;
    fillStartupValues(shared());
    SettingsSnapshot shown = designedSnapshot();
    // The default argument is an empty std::function, and calling one throws.
    if (change)
        change(shared(), shown);
    Written w;
    w.bytes = settingsFileBytes(shared(), shown);
    w.lines = linesOf(w.bytes);
    return w;
}

TEST(SettingsFileWrite, FreshFileHasTheLineMapAndTheStartUpValues)
{
    const Written w = writeWith();
    // Must stop the test here if the count is wrong, because the loop at the end indexes lines
    // without a check.
    ASSERT_EQ(w.lines.size(), SettingsFileLines);
    EXPECT_TRUE(w.bytes.endsWith("\r\n"));
    EXPECT_EQ(w.bytes.count("\r\n"), SettingsFileLines);  // no line ends otherwise
    // Together with the CR LF count above this rules out a bare LF: each LF is then part of a CR
    // LF.
    EXPECT_EQ(w.bytes.count('\n'), SettingsFileLines);

    // Line numbers as the layout lays them down, label and value.
    const std::pair<int, const char*> expected[] = {
        {1, "Model=la7090"},
        {2, "AutoSavesetting= 0 "},
        {3, "AutoLoadsetting= 0 "},
        {4, ""},
        {5, "LAPorts8 (channelmode)"}, {6, " 0 "},
        {7, "qvd83left"}, {8, " 0 "},
        {11, "qvd83width"}, {12, " 15360 "},
        {17, "form2top"}, {18, " 450 "},
        {19, "clock source"}, {21, "TrigCh"},
        {23, "TrigSlop(ACH0)"}, {37, "TrigSlop(ACH7)"}, {39, "TrigSlop(chlogic)"}, {45, "TrigSlop(chlogic3)"},
        {47, "TrigWd1A"}, {48, " 110 "}, {49, "TrigWd1B"}, {50, " 0 "}, {61, "TrigWd4B"},
        {63, "v_tshd"}, {64, " 18 "}, {65, "v_tshd2"}, {69, "v_tshd4"},
        {71, ""},
        {72, "Capture"}, {74, "Depth"}, {76, "Rate0"}, {77, " 3 "}, {78, "ABuflen"}, {80, "chmode"},
        {82, "object"}, {83, " 2 "}, {84, "Zoom"}, {85, " 5 "}, {86, "Adjaddr"}, {88, "MAdjaddr"},
        {90, "CursorA position"}, {91, " 80 "}, {92, "CursorB position"}, {93, " 560 "},
        {94, "CursorT position"}, {95, " 320 "}, {96, "Screen  position"}, {98, "V1 position"},
        {100, "V2  position"}, {102, "Chname  position"},
        {104, "Ch_D0"}, {105, "Hex31-0"}, {116, "Ch_D6"}, {117, "Chan D 0"}, {230, "Ch_D63"},
        {232, "object"}, {532, "object"}, {680, "Ch_D63"},
        {682, ""},
        {683, "User color 0"}, {777, "User color 47"},
        {779, "Scolor 0"}, {885, "Scolor 53"}, {887, "Scolor 423"}, {903, "Scolor 525"}, {917, "Scolor 532"},
        {919, "Scolor(541)"}, {921, "Scolor(542)"},
        {923, ""},
        {924, "Trans32"}, {926, "Trans 36"}, {927, " 1 "}, {934, "Trans 0"}, {950, "Trans 16"}, {980, "Trans 31"},
        {982, ""},
        {983, "Trigger word0"}, {984, "XXXXXXXX"}, {1237, "Trigger word0"},
        {1239, "tool bar"}, {1240, "True"}, {1241, "status bar"}, {1242, "True"},
        {1243, "time"}, {1244, "True"}, {1245, "sample"}, {1246, "False"}, {1247, "fre"},
        {1249, "mnuInternal"}, {1250, "True"}, {1251, "mnurising"}, {1253, "mnurising"},
        {1255, "data2timing"}, {1257, "data2timingbyauto"},
        {1259, "munTiming"}, {1260, "True"}, {1262, "False"}, {1265, "munTiming"},
        {1267, "timingpersistence"}, {1269, "refreshscreen"},
        {1271, "state"}, {1272, "Hex31-0"}, {1273, " 0 "}, {1274, " 31 "}, {1275, " 0 "}, {1306, " 31 "},
        {1307, "Dec31-0"}, {1308, " 1 "},
        {2322, " 0 "}, {2323, " 1 "},  // view 0, column 0: shown, group 1
        {2346, " 1 "},                 // view 0, column 12: hidden
        {2744, "statedis"},
        {2746, "XXXXXXXXXXXXXXXXXXXXXXX0"}, {2747, "/read"}, {2748, " 255 "}, {2772, " 47 "}, {2776, " 68 "},
        {37562, "searchgroup"}, {37563, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, {37564, " 8 "}, {37565, "XX"},
        {37576, "Chan D 0"}, {37735, "Chan D 159"},
        {37737, " 0 "}, {37739, " 2 "}, {37917, " 30 "},  // view 0 of row 0; view 0 of row 6
        {42537, "triglevel"}, {42538, "trigseq"}, {42539, " 1 "}, {42541, " 0 "},
        {43562, "trigword"}, {43563, "Trigger word0"}, {43564, "XXXXXXXX"},
        {43579, "Trigger number"}, {43580, " 1 "}, {43581, "Trigger mode"}, {43583, "Trigger edge"},
        {43585, "Trigger if"}, {43587, "Trigger rate"}, {43588, " 5 "},
        {56875, "Triglevelcount"}, {56877, "pserialTrigrate"}, {56878, " 1 "}, {56879, "pmodeTrigrate"},
        {56881, "triggroupword"}, {56883, "trigserialword"}, {56885, "trigserialmode"},
        {56887, "trigserialtext"}, {56888, ""}, {56889, "trigserialbit"}, {56890, " 7 "},
        {58974, " 0 "},  // field 521 has no start-up bit count
        {58975, "trigpulseno"}, {58976, " 100 "}, {58977, "LVDSMODE"}, {58978, " 0 "},
        {58979, "spare"}, {58980, " 0 "}, {59177, "spare"}, {59178, " 0 "},
    };
    // The table counts lines from 1. EXPECT lets the loop go on, so one shifted block shows up as
    // a run of failing lines.
    for (const auto& [line, text] : expected)
        EXPECT_EQ(w.lines[line - 1], QByteArray(text)) << "line " << line;
}

// Each value is written from its own place: set one place, find it on its line.
TEST(SettingsFileWrite, EachLineComesFromItsOwnPlace)
{
    // One place to set, the line it must appear on and the exact text there, blanks included.
    struct Case {
        int line;
        std::function<void(ProgramState&, SettingsSnapshot&)> set;
        const char* text;
    };
    // The line numbers follow from fixed strides. View blocks are 150 lines apart, so Adjaddr of
    // view 1 is on 87 + 150 = 237. A state group takes 35 lines, which puts group 29 on 1272 + 35
    // x 29 = 2287. A code takes 34 lines (word, text, 24 bits, 8 bytes) and the four tables of a
    // code follow each other, so code 1 of table 2 is record 4 x 1 + 2 = 6. Rows take three lines
    // per view, and trigger levels take 26 lines each.
    const Case cases[] = {
        {2, [](ProgramState& s, SettingsSnapshot&) { s.AutoSavesetting = 1; }, "AutoSavesetting= 1 "},
        {3, [](ProgramState& s, SettingsSnapshot&) { s.AutoLoadsetting = 7; }, "AutoLoadsetting= 7 "},
        {6, [](ProgramState& s, SettingsSnapshot&) { s.LAPorts(25) = 2; }, " 2 "},
        {81, [](ProgramState& s, SettingsSnapshot&) { s.LAPorts(25) = 2; }, " 2 "},
        {8, [](ProgramState&, SettingsSnapshot& n) { n.mainLeft = -1234.5f; }, "-1234.5 "},
        {14, [](ProgramState&, SettingsSnapshot& n) { n.mainHeight = 7777; }, " 7777 "},
        {16, [](ProgramState&, SettingsSnapshot& n) { n.paramLeft = 12.25f; }, " 12.25 "},
        {20, [](ProgramState& s, SettingsSnapshot&) { s.ClockSource = 8; }, " 8 "},
        {22, [](ProgramState& s, SettingsSnapshot&) { s.TrigCh = 3; }, " 3 "},
        {38, [](ProgramState& s, SettingsSnapshot&) { s.TrigSlop(7) = 9; }, " 9 "},
        {46, [](ProgramState& s, SettingsSnapshot&) { s.TrigSlop(39) = 4; }, " 4 "},
        {62, [](ProgramState& s, SettingsSnapshot&) { s.TrigWd4B = 201; }, " 201 "},
        {70, [](ProgramState& s, SettingsSnapshot&) { s.v_tshd(3) = 44; }, " 44 "},
        {73, [](ProgramState& s, SettingsSnapshot&) { s.Capture = 2; }, " 2 "},
        {75, [](ProgramState& s, SettingsSnapshot&) { s.Depth = 1; }, " 1 "},
        {77, [](ProgramState&, SettingsSnapshot& n) { n.rateEntry = 27; }, " 27 "},
        {79, [](ProgramState&, SettingsSnapshot& n) { n.memoryEntry = 1; }, " 1 "},
        {233, [](ProgramState& s, SettingsSnapshot&) { s.ViewObject(1) = 3; }, " 3 "},
        {237, [](ProgramState& s, SettingsSnapshot&) { s.Adjaddr(0, 1) = 159; }, " 159 "},
        {389, [](ProgramState& s, SettingsSnapshot&) { s.MAdjaddr(0, 2) = -3; }, "-3 "},
        {549, [](ProgramState& s, SettingsSnapshot&) { s.CursorPos(3, 4) = 17; }, " 17 "},
        {553, [](ProgramState& s, SettingsSnapshot&) { s.CursorPos(3, 6) = 40; }, " 40 "},
        {681, [](ProgramState& s, SettingsSnapshot&) { s.ChName(3, 63) = QStringLiteral("last"); }, "last"},
        {778, [](ProgramState& s, SettingsSnapshot&) { s.UserColor(47) = 0x123456; }, " 1193046 "},
        {888, [](ProgramState& s, SettingsSnapshot&) { s.Scolor(423) = 5; }, " 5 "},
        {922, [](ProgramState& s, SettingsSnapshot&) { s.Scolor(542) = 0xFFFFFF; }, " 16777215 "},
        {925, [](ProgramState& s, SettingsSnapshot&) { s.Trans(32) = 6; }, " 6 "},
        {981, [](ProgramState& s, SettingsSnapshot&) { s.Trans(31) = 8; }, " 8 "},
        {1238, [](ProgramState& s, SettingsSnapshot&) { s.TrigWord(127) = QStringLiteral("0101XXXX"); }, "0101XXXX"},
        {1240, [](ProgramState&, SettingsSnapshot& n) { n.statusBar = false; }, "False"},
        {1242, [](ProgramState&, SettingsSnapshot& n) { n.statusBar = false; }, "False"},
        {1248, [](ProgramState&, SettingsSnapshot& n) { n.displayFrequency = true; }, "True"},
        {1254, [](ProgramState&, SettingsSnapshot& n) { n.clockFalling = true; }, "True"},
        {1258, [](ProgramState&, SettingsSnapshot& n) { n.data2timingbyauto = true; }, "True"},
        {1266, [](ProgramState& s, SettingsSnapshot&) { s.TimingShown(3) = QStringLiteral("True"); }, "True"},
        {1268, [](ProgramState&, SettingsSnapshot& n) { n.timingPersistence = true; }, "True"},
        {1270, [](ProgramState&, SettingsSnapshot& n) { n.refreshScreen = true; }, "True"},
        {2287, [](ProgramState& s, SettingsSnapshot&) { s.StateName(29) = QStringLiteral("bus"); }, "bus"},
        {2321, [](ProgramState& s, SettingsSnapshot&) { s.StateCh(31, 29) = 63; }, " 63 "},
        {2740, [](ProgramState& s, SettingsSnapshot&) { s.StateColDisplay(9, 20) = 1; }, " 1 "},
        {2741, [](ProgramState& s, SettingsSnapshot&) { s.StateColGroup(9, 20) = 29; }, " 29 "},
        {2742, [](ProgramState& s, SettingsSnapshot&) { s.StateCur(0) = 12; }, " 12 "},
        {2743, [](ProgramState& s, SettingsSnapshot&) { s.UserCode = 200; }, " 200 "},
        {2745, [](ProgramState&, SettingsSnapshot& n) { n.stateView = true; }, "True"},
        // Code 1 of table 2: its word, text, bit 23 and the last of the eight display-text bytes
        // beside it, element 32 x 1 + 8 x 2 + 7.
        {2746 + 34 * 6, [](ProgramState& s, SettingsSnapshot&) { s.UserWord(1, 2) = QString(24, '1'); },
         "111111111111111111111111"},
        {2747 + 34 * 6, [](ProgramState& s, SettingsSnapshot&) { s.UserMnemonic(1, 2) = QStringLiteral("go"); }, "go"},
        {2771 + 34 * 6, [](ProgramState& s, SettingsSnapshot&) { s.UserWordBits(23, 1, 2) = 49; }, " 49 "},
        {2779 + 34 * 6, [](ProgramState& s, SettingsSnapshot&) { s.UserMnemonicText(32 * 1 + 8 * 2 + 7) = 65; },
         " 65 "},
        {37566, [](ProgramState& s, SettingsSnapshot&) { s.SearchWord(1) = QString(32, '0'); },
         "00000000000000000000000000000000"},
        {37572, [](ProgramState& s, SettingsSnapshot&) { s.SearchWord(3) = QStringLiteral("spare"); }, "spare"},
        {37574, [](ProgramState& s, SettingsSnapshot&) { s.SearchGroupText(3) = QStringLiteral("1F"); }, "1F"},
        {37575, [](ProgramState& s, SettingsSnapshot&) { s.SearchRadix(0) = 1; }, " 1 "},
        {37735, [](ProgramState& s, SettingsSnapshot&) { s.ChNameList(159) = QStringLiteral("clk"); }, "clk"},
        {37736, [](ProgramState& s, SettingsSnapshot&) { s.EditView = 9; }, " 9 "},
        // Row 159 of view 9: its row code, then the (view, row) tables.
        {42534, [](ProgramState& s, SettingsSnapshot&) { s.ChOrder(159, 9) = 189; }, " 189 "},
        {42535, [](ProgramState& s, SettingsSnapshot&) { s.ChDisplay(9, 159) = 1; }, " 1 "},
        {42536, [](ProgramState& s, SettingsSnapshot&) { s.TrackHeight(9, 159) = 5; }, " 5 "},
        {43561, [](ProgramState& s, SettingsSnapshot&) { s.trigseq(511) = 512; }, " 512 "},
        {43564 + 26 * 511 + 14,
         [](ProgramState& s, SettingsSnapshot&) { s.TrigWord(4095) = QStringLiteral("1XXXXXX0"); }, "1XXXXXX0"},
        {43580 + 26 * 511, [](ProgramState& s, SettingsSnapshot&) { s.TrigNumber(511) = 1048576; }, " 1048576 "},
        {43582 + 26 * 511, [](ProgramState& s, SettingsSnapshot&) { s.TrigMode(511) = 1; }, " 1 "},
        {43584 + 26 * 511, [](ProgramState& s, SettingsSnapshot&) { s.TrigEdge(511) = 1; }, " 1 "},
        {43586 + 26 * 511, [](ProgramState& s, SettingsSnapshot&) { s.TrigIf(511) = 1; }, " 1 "},
        {43588 + 26 * 511, [](ProgramState& s, SettingsSnapshot&) { s.TrigRate(511) = 24; }, " 24 "},
        {56876, [](ProgramState& s, SettingsSnapshot&) { s.Triglevelcount = 504; }, " 504 "},
        {56880, [](ProgramState& s, SettingsSnapshot&) { s.pmodeTrigrate = 2; }, " 2 "},
        {56882, [](ProgramState& s, SettingsSnapshot&) { s.triggroupword = 511; }, " 511 "},
        {56884, [](ProgramState& s, SettingsSnapshot&) { s.trigserialword = 124; }, " 124 "},
        {56886, [](ProgramState& s, SettingsSnapshot&) { s.trigserialmode = 6; }, " 6 "},
        {58972, [](ProgramState& s, SettingsSnapshot&) { s.trigserialtext(521) = QStringLiteral("A5"); }, "A5"},
        {58976, [](ProgramState& s, SettingsSnapshot&) { s.trigpulseno = 0.125; }, " .125 "},
        {58978, [](ProgramState& s, SettingsSnapshot&) { s.LVDSMODE = 1; }, " 1 "},
    };
    for (const Case& c : cases) {
        // A whole new file per case, so a value on the right line can only come from this case's
        // change or from the start-up values.
        const Written w = writeWith(c.set);
        EXPECT_EQ(w.lines[c.line - 1], QByteArray(c.text)) << "line " << c.line;
    }
}

// Texts are written as stored: commas and quotes stay, a line break becomes a
// blank so that no later line moves.
TEST(SettingsFileWrite, TextsKeepCommasAndQuotesAndLoseLineBreaks)
{
    // The three texts go to different kinds of text field: a channel name, a group name and an
    // entry of the name list.
    const Written w = writeWith([](ProgramState& s, SettingsSnapshot&) {
        s.ChName(0, 0) = QStringLiteral("a,\"b\"");
        s.StateName(0) = QStringLiteral("two\r\nlines\rand\nmore");
        s.ChNameList(0) = QStringLiteral("\u00e9t\u00e9");  // Latin-1 text
    });
    ASSERT_EQ(w.lines.size(), SettingsFileLines);
    EXPECT_EQ(w.lines[104], QByteArray("a,\"b\""));
    // Each break character becomes its own blank, so CR LF leaves two blanks and a lone CR or LF
    // leaves one.
    EXPECT_EQ(w.lines[1271], QByteArray("two  lines and more"));
    // Written as one byte per character, so é is the single byte E9 and not a UTF-8 pair.
    EXPECT_EQ(w.lines[37575], QByteArray("\xe9t\xe9"));
    EXPECT_EQ(w.lines[58977], QByteArray(" 0 "));  // LVDSMODE still on its own line
}

// Every value of the file changed at once, read back and written again: the
// new file is the edited one byte for byte.
TEST(SettingsFileWrite, EveryFieldSurvivesARoundTrip)
{
    // Supplies the labels and blank lines, which the loop below leaves alone.
    const Written original = writeWith();
    QList<QByteArray> lines = original.lines;

    // Fields sharing a place must carry the same value, so each value is made
    // from its place.
    const auto valueFor = [](const SettingsField& f) -> QByteArray {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(f.slot.base) * 0x9E3779B97F4A7C15ull + f.slot.index;
        // Mixes high bits into low ones, since the choices below use mostly h & 1 or a remainder,
        // and neighbouring indexes should not give neighbouring values.
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        const SettingsDomain& d = *f.domain;
        // Numbers carry a leading blank in place of a plus sign and always a trailing one: 5
        // becomes " 5 " and -3 becomes "-3 ".
        const auto signedText = [](long long v) {
            return (v < 0 ? QByteArray() : QByteArray(" ")) + QByteArray::number(v) + ' ';
        };
        switch (f.slot.type) {
        case SettingsType::Bool: return h & 1 ? "True" : "False";
        case SettingsType::Text:
            // These fields are stored as text but take only the two words, so free text would not
            // come back as written.
            if (d.rule == SettingsDomain::Rule::Shown)
                return h & 1 ? "True" : "False";
            // A pattern field has a fixed length, and a shorter word would come back padded with
            // X. The shift wraps after 40 characters, which keeps it below the 64 bits of h.
            if (d.length > 0) {
                QByteArray word;
                for (int i = 0; i < d.length; ++i)
                    word += "01X"[(h >> (i % 40)) % 3];
                return word;
            }
            // Free text with a comma and quotes inside and no blank at either end, as outer blanks
            // are trimmed. The line number makes each one unique; that would clash for a shared
            // place, but the shared texts are trigger words, which take the pattern branch above.
            return "n" + QByteArray::number(h % 100000) + ",\"q\" " + QByteArray::number(f.line);
        case SettingsType::Single:
        case SettingsType::Double: {
            // Quarters from 0 to 9999.75 are exact in binary and need at most six digits, which is
            // what QByteArray::number prints by default, so no rounding gets between the text and
            // the value.
            const double v = static_cast<double>(h % 40000) / 4;
            return " " + QByteArray::number(v) + ' ';
        }
        default: {
            // A bit mask of permitted values, where bit v stands for the value v: binary 101 would
            // permit 0 and 2. The value is picked from the list of set bits, as a number between
            // them would be refused or replaced.
            if (d.allowed) {
                QList<int> values;
                for (int v = 0; v < 64; ++v)
                    if (d.allowed >> v & 1)
                        values << v;
                return signedText(values[h % values.size()]);
            }
            // Such a field reads a negative number as 0, so a negative value could not survive the
            // trip even where min allows it.
            const long long low = d.rule == SettingsDomain::Rule::NegativeAsZero ? 0 : static_cast<long long>(d.min);
            // Counted in 64 bits, because a full 32-bit range has 4294967296 values. For a range
            // of -3 to 3 the span is 7, and low plus a remainder of 0 to 6 stays inside it.
            const long long span = static_cast<long long>(d.max) - low + 1;
            return signedText(low + static_cast<long long>(h % static_cast<std::uint64_t>(span)));
        }
        }
    };
    int changed = 0;
    for (const SettingsField& f : settingsLayout()) {
        // Leaves out the fields that hold no value, so labels and blank lines stay as the writer
        // made them.
        if (f.kind != SettingsField::Kind::Value && f.kind != SettingsField::Kind::Inline)
            continue;
        // An inline field has its label on the same line, as in "AutoSavesetting= 1 ", so the
        // label must be put back before the value.
        const QByteArray text = f.kind == SettingsField::Kind::Inline ? f.labelText() + valueFor(f) : valueFor(f);
        // Compared before the line is overwritten; a true comparison adds one.
        changed += lines[f.line - 1] != text;
        lines[f.line - 1] = text;
    }
    // Guards the test itself: if the values came out equal to the start-up ones, the round trip
    // would pass without proving anything.
    EXPECT_GT(changed, 25000);
    const QByteArray edited = joinLines(lines);

    // Read for the board class the original was written with, since the permitted channel modes
    // depend on it.
    SettingsRead read = parseSettings(edited, false, BoardClass::Ghz1);
    ASSERT_EQ(read.status, SettingsRead::Status::Complete) << read.line << ": " << read.reason.toStdString();
    // The start-up values are deliberately not filled in here, so a field that the reader drops
    // cannot pass by already holding them.
    StateScope scope;
    SettingsSnapshot shown;
    applySettings(read.image, shared(), shown);
    const QByteArray again = settingsFileBytes(shared(), shown);
    ASSERT_EQ(again.size(), edited.size());
    const QList<QByteArray> againLines = linesOf(again);
    // Goes line by line first, so that a failure names the line; the comparison of the whole bytes
    // afterwards also covers the line ends.
    for (int i = 0; i < SettingsFileLines; ++i)
        ASSERT_EQ(againLines[i], lines[i]) << "line " << i + 1;
    EXPECT_EQ(again, edited);
}

// Every file the program writes reads back whole. For each element type,
// every field of that type takes an extreme value at once; the file is
// written, read and written again, and the two files are the same.
TEST(SettingsFileWrite, EveryFileItWritesReadsBackAndWritesAgainTheSame)
{
    using Set = std::function<void(void*)>;
    // Wraps a value in a setter that takes an untyped address. The type of v decides how many
    // bytes are written, so each number in the table below must have exactly the type of its slot:
    // a plain 0 would write an int over a one-byte place.
    const auto number = [](auto v) -> Set { return [v](void* p) { *static_cast<decltype(v)*>(p) = v; }; };
    const auto text = [](const QString& t) -> Set { return [t](void* p) { *static_cast<QString*>(p) = t; }; };
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    using T = SettingsType;
    // One value to put into each field of the given type; what only labels the failure message.
    struct Extreme {
        SettingsType type;
        const char* what;
        Set set;
    };
    // Covers the ends of each type, plus values that need more digits than the writer gives, the
    // non-finite numbers and texts that get trimmed, cut or replaced. The test does not ask that
    // these survive, only that the first file is already in the form the reader settles on. The
    // lowest Int32 is built by subtraction because 2147483648 does not fit an int.
    const Extreme extremes[] = {
        {T::Byte, "0", number(std::uint8_t{0})},
        {T::Byte, "255", number(std::uint8_t{255})},
        {T::Int16, "lowest", number(std::int16_t{-32768})},
        {T::Int16, "highest", number(std::int16_t{32767})},
        {T::Int32, "lowest", number(std::int32_t{-2147483647 - 1})},
        {T::Int32, "highest", number(std::int32_t{2147483647})},
        {T::Single, "largest", number(F::max())},
        {T::Single, "most negative", number(F::lowest())},
        {T::Single, "smallest normal", number(F::min())},
        {T::Single, "smallest subnormal", number(F::denorm_min())},
        {T::Single, "seven digits do not hold it", number(16777215.0f)},
        {T::Single, "infinity", number(F::infinity())},
        {T::Single, "minus infinity", number(-F::infinity())},
        {T::Single, "NaN", number(F::quiet_NaN())},
        {T::Double, "largest", number(D::max())},
        {T::Double, "most negative", number(D::lowest())},
        {T::Double, "smallest normal", number(D::min())},
        {T::Double, "smallest subnormal", number(D::denorm_min())},
        {T::Double, "fifteen digits do not hold it", number(0.1 + 0.2)},
        {T::Double, "written with an exponent", number(1e15)},
        {T::Double, "infinity", number(D::infinity())},
        {T::Double, "minus infinity", number(-D::infinity())},
        {T::Double, "NaN", number(D::quiet_NaN())},
        {T::Bool, "True", number(true)},
        {T::Bool, "False", number(false)},
        {T::Text, "empty", text(QString())},
        {T::Text, "blanks around", text(QStringLiteral("  a b  "))},
        {T::Text, "line breaks and NUL", text(QStringLiteral("\r\nx\ny\r") + QChar(0) + QStringLiteral(" "))},
        {T::Text, "not Latin-1", text(QStringLiteral("\u20ac\u00e9"))},
        {T::Text, "a blank where a pattern is cut", text(QStringLiteral("0101010 1"))},
        {T::Text, "a hundred thousand characters", text(QString(100000, QLatin1Char('n')))},
    };
    // Run for two board classes, because the values a field accepts can depend on the board:
    // channel mode 2 is kept for one and written as 0 for the other.
    for (const std::uint8_t boardClass : {BoardClass::Ghz1, BoardClass::Mhz250}) {
        for (const Extreme& e : extremes) {
            // Names the combination in each failure below. The casts to int matter for the board
            // class, since a std::uint8_t would print as a character.
            SCOPED_TRACE(testing::Message() << "type " << int(e.type) << ", " << e.what << ", board class "
                                            << int(boardClass));
            StateScope scope;
            fillStartupValues(shared());
            // Must come after fillStartupValues, which sets the 1 GHz class.
            shared().MemCode = boardClass;
            SettingsSnapshot shown = designedSnapshot();
            int fields = 0;
            for (const SettingsField& f : settingsLayout()) {
                // Fields without a slot have nothing to set. The type check is also what makes the
                // setter's cast valid for the address it gets.
                if (f.slot && f.slot.type == e.type) {
                    e.set(f.slot.address(shared(), shown));
                    ++fields;
                }
            }
            // Without this a type that no field uses would pass untested.
            ASSERT_GT(fields, 0);
            const QByteArray first = settingsFileBytes(shared(), shown);

            const SettingsRead read = parseSettings(first, false, boardClass);
            // EXPECT rather than ASSERT, so that one refused value does not hide the results of
            // the remaining ones; the check below then skips the comparison when there is nothing
            // to apply.
            EXPECT_EQ(read.status, SettingsRead::Status::Complete) << read.line << ": " << read.reason.toStdString();
            if (!read.applicable())
                continue;
            // A second scope inside the first. The first file is already held as bytes, so it no
            // longer depends on the outer state.
            StateScope again;
            // The writer looks at the board class when it decides which values to keep, so it has
            // to match the first write before the file is written again.
            shared().MemCode = boardClass;
            SettingsSnapshot readBack;
            applySettings(read.image, shared(), readBack);
            const QList<QByteArray> firstLines = linesOf(first);
            const QList<QByteArray> secondLines = linesOf(settingsFileBytes(shared(), readBack));
            // std::mismatch is given no end for the second list, so the lists must be equally long
            // before it runs.
            ASSERT_EQ(secondLines.size(), firstLines.size());
            const auto differ = std::mismatch(firstLines.begin(), firstLines.end(), secondLines.begin());
            // When the files agree, both iterators are at their end and must not be dereferenced.
            // The message below does so, but it is evaluated only when the check fails.
            EXPECT_EQ(differ.first, firstLines.end())
                << "line " << differ.first - firstLines.begin() + 1 << ": " << differ.first->toStdString() << " then "
                << differ.second->toStdString();
        }
    }
}

// What the reader would refuse or change is written as the reader takes it.
TEST(SettingsFileWrite, ValuesOutsideTheirFieldAreWrittenAsTheReaderTakesThem)
{
    // Like the table of single places, but with the text as QByteArray, since one expected text is
    // built at run time.
    struct Case {
        int line;
        std::function<void(ProgramState&, SettingsSnapshot&)> set;
        QByteArray text;
    };
    // Shows several ways of bringing a value into its field. A number beyond a range goes to the
    // nearest end (Zoom 200 becomes 12), one outside a list of choices becomes 0 (ClockSource 3),
    // and NaN becomes 0. Patterns lose outer blanks and are filled with X to eight characters, so
    // " 1 " becomes 1XXXXXXX; in "0101010 1" the cut after eight characters leaves a blank at the
    // end, which turns into X. Names are trimmed and cut at 1024 characters.
    const Case cases[] = {
        {2, [](ProgramState& s, SettingsSnapshot&) { s.AutoSavesetting = 7; }, "AutoSavesetting= 1 "},
        {20, [](ProgramState& s, SettingsSnapshot&) { s.ClockSource = 3; }, " 0 "},  // not a clock source
        {85, [](ProgramState& s, SettingsSnapshot&) { s.Zoom(0) = 200; }, " 12 "},
        {93, [](ProgramState& s, SettingsSnapshot&) { s.CursorPos(0, CursorKind::B) = -40; }, " 0 "},
        {95, [](ProgramState& s, SettingsSnapshot&) { s.CursorPos(0, CursorKind::T) = 2147483647; }, " 4194271 "},
        {12, [](ProgramState&, SettingsSnapshot& n) { n.mainWidth = -5; }, " 0 "},
        {8, [](ProgramState&, SettingsSnapshot& n) { n.mainLeft = std::numeric_limits<float>::infinity(); },
         " 3.402823E+38 "},
        {58976, [](ProgramState& s, SettingsSnapshot&) { s.trigpulseno = std::numeric_limits<double>::quiet_NaN(); },
         " 0 "},
        {58976, [](ProgramState& s, SettingsSnapshot&) { s.trigpulseno = std::numeric_limits<double>::max(); },
         " 1.79769313486232E+308 "},
        {79, [](ProgramState&, SettingsSnapshot& n) { n.memoryEntry = -1; }, " 0 "},  // read as 0
        {6, [](ProgramState& s, SettingsSnapshot&) {  // a mode the 250 MHz board does not offer
             s.MemCode = BoardClass::Mhz250;
             s.LAPorts(25) = 2;
         }, " 0 "},
        {1262, [](ProgramState& s, SettingsSnapshot&) { s.TimingShown(1) = QString(); }, "False"},
        {1262, [](ProgramState& s, SettingsSnapshot&) { s.TimingShown(1) = QStringLiteral("true"); }, "False"},
        {984, [](ProgramState& s, SettingsSnapshot&) { s.TrigWord(0) = QStringLiteral(" 1 "); }, "1XXXXXXX"},
        {984, [](ProgramState& s, SettingsSnapshot&) { s.TrigWord(0) = QStringLiteral("0101010 1"); }, "0101010X"},
        {105, [](ProgramState& s, SettingsSnapshot&) { s.ChName(0, 0) = QStringLiteral("  clk  "); }, "clk"},
        {105, [](ProgramState& s, SettingsSnapshot&) { s.ChName(0, 0) = QString(2000, QLatin1Char('n')); },
         QByteArray(1024, 'n')},
    };
    for (const Case& c : cases) {
        // The change runs after the start-up values, so the case with the 250 MHz board replaces
        // the class they set.
        const Written w = writeWith(c.set);
        EXPECT_EQ(w.lines[c.line - 1], c.text) << "line " << c.line;
    }
}

// Only the places the format names twice are shared: the channel mode, the
// status-bar tick and trigger words 0 to 15.
TEST(SettingsFileWrite, OnlyTheDocumentedValuesShareAPlace)
{
    // Collects the lines of each place, keyed by base and index together, since different indexes
    // of one array share a base.
    std::map<std::pair<std::uintptr_t, std::uint32_t>, std::vector<int>> places;
    for (const SettingsField& f : settingsLayout())
        if (f.slot)
            places[{reinterpret_cast<std::uintptr_t>(f.slot.base), f.slot.index}].push_back(f.line);
    std::vector<std::vector<int>> sharing;
    for (const auto& [place, lines] : places)
        if (lines.size() > 1)
            sharing.push_back(lines);
    // Two pairs outside the trigger words: the channel mode and the status-bar tick, which is
    // written under both "tool bar" and "status bar".
    std::vector<std::vector<int>> expected = {{6, 81}, {1240, 1242}};
    // The first 128 words appear in the short list, two lines apart, and again in the first 16
    // trigger levels, eight words to a level of 26 lines. Word 9 is thus on 984 + 18 = 1002 and on
    // 43564 + 26 + 2 = 43592.
    for (int k = 0; k < 128; ++k)
        expected.push_back({984 + 2 * k, 43564 + 26 * (k / 8) + 2 * (k % 8)});
    // The map is ordered by address, which says nothing about line order, so both lists are sorted
    // before they are compared. Equality then catches an extra shared place as well as a missing
    // one.
    std::sort(sharing.begin(), sharing.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sharing, expected);
}

// A write that fails half-way leaves the previous file as it was and says so.
TEST(SettingsFileWrite, FailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("la7090.ini"));
    StateScope scope;
    fillStartupValues(shared());
    const SettingsSnapshot shown = designedSnapshot();
    // This complete write is the file that has to survive.
    ASSERT_TRUE(writeSettingsFile(path, shared(), shown).ok);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray previous = before.readAll();
    before.close();

    // Files may grow to 64 KB only, so the new file breaks off.
    shared().AutoLoadsetting = 9;
    // Kept so that the limit can be put back; it applies to the whole process, not just to this
    // test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it makes
    // the write call fail with an error instead, so this must be in place before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit only: a process may raise that again up to the untouched hard limit.
    // The file has at least 59178 lines of two or more bytes, over 118000 bytes, so it cannot fit
    // in 65536.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SettingsWrite result = writeSettingsFile(path, shared(), shown);
    // Put back before the first check on the result, as a failing ASSERT returns at once and would
    // leave the limit in force for later tests. The signal is restored second, so it stays ignored
    // while the limit applies.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message(path).contains(path));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The changed AutoLoadsetting must not have reached the disk, not even in part.
    EXPECT_EQ(after.readAll(), previous);
    // No half-written helper file may stay behind in the folder either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("la7090.ini")});

    // The limit is lifted by now, so this failure comes from the folder that does not exist, and
    // it too must carry an error text.
    const SettingsWrite noFolder = writeSettingsFile(dir.filePath(QStringLiteral("none/x.ini")), shared(), shown);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.isEmpty());
}

}  // namespace
