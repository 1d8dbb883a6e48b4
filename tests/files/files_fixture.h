/*
 * Sets up a known program state and edits settings files as lists of lines. A test fills a
 * ProgramState and a SettingsSnapshot, has them written elsewhere, then cuts the bytes into lines,
 * swaps or looks up a value and joins them again. The line helpers share one convention: line
 * numbers count from 1, list indexes from 0, and joined files end each line in CR LF.
 */
#pragma once

// Shared by the file tests: the values the settings file holds as a one-board
// 1 GHz instrument has them after start-up, the designed menu ticks, and line
// helpers for editing a file's text.

#include "forms/text.h"
#include "shell/settings_layout.h"
#include "state/program_state.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace files_test {

// Sets only the places named here; the rest keep what s already held, so open a fresh StateScope
// first.
inline void fillStartupValues(ProgramState& s)
{
    s.MemCode = BoardClass::Ghz1;
    s.MemCodeArr(0) = BoardClass::Ghz1;
    s.MaxRec = 3;
    s.MaxCh = 31;
    for (int w = 0; w < 4; ++w) {
        s.TimingShown(w) = w == 0 ? QStringLiteral("True") : QStringLiteral("False");
        s.Zoom(w) = 5;
        s.ViewObject(w) = 2;
        s.CursorPos(w, CursorKind::A) = 80;
        s.CursorPos(w, CursorKind::B) = 560;
        s.CursorPos(w, CursorKind::T) = 320;
        s.CursorPos(w, CursorKind::RowsShown) = 69;
        s.CursorPos(w, CursorKind::TrigDelay) = 80000;
    }
    // The mask keeps 24 bits and takes effect from role 254 on. The odd factor still gives each
    // role a different colour, so a swapped index shows up.
    for (int role = 0; role <= 542; ++role)
        s.Scolor(role) = (role * 0x010305) & 0xFFFFFF;
    for (int n = 0; n < 48; ++n)
        s.UserColor(n) = (n * 0x050301) & 0xFFFFFF;
    for (int i = 36; i <= 39; ++i)
        s.Trans(i) = 1;
    s.TrigWd1A = s.TrigWd2A = s.TrigWd3A = s.TrigWd4A = 110;
    s.v_tshd(0) = s.v_tshd(1) = 18;
    for (int k = 0; k <= 20479; ++k)
        s.TrigWord(k) = QStringLiteral("XXXXXXXX");
    for (int g = 0; g < 30; ++g) {
        s.StateName(g) = QStringLiteral("Group") + forms::Str(g);
        s.StateMsb(g) = 31;
        for (int b = 0; b < 32; ++b)
            s.StateCh(b, g) = b;
    }
    // Must follow the loop that names the groups and precede the row loop below, which copies
    // StateName into ChName.
    s.StateName(0) = QStringLiteral("Hex31-0");
    s.StateName(1) = QStringLiteral("Dec31-0");
    s.StateBase(1) = 1;
    static constexpr int columnGroups[] = {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 16, 17, 12, 13, 14, 15};
    for (int v = 0; v < 10; ++v) {
        for (int c = 0; c < 16; ++c)
            s.StateColGroup(v, c) = columnGroups[c];
        for (int c = 12; c < 30; ++c)
            s.StateColDisplay(v, c) = 1;
        for (int r = 0; r < 160; ++r) {
            // Rows 0 to 5 hold group codes 0 to 5; row 6 gets code 30 and row 159 code 183, which
            // still fits a byte.
            s.ChOrder(r, v) = static_cast<std::uint8_t>(r < 6 ? r : 30 + r - 6);
            s.TrackHeight(v, r) = r < 6 ? 2 : 0;
            s.ChName(v, r) = r < 6 ? s.StateName(r) : QStringLiteral("Chan D") + forms::Str(r - 6);
        }
    }
    for (int t = 0; t < 4; ++t)
        for (int c = 0; c < 256; ++c) {
            s.UserWord(c, t) = QString(24, QLatin1Char('X'));
            for (int l = 0; l < 24; ++l)
                s.UserWordBits(l, c, t) = 255;
        }
    s.UserMnemonicText.fill(32);
    // Overwrites the all-X word that the loop above gave to code 0 of table 0, so it has to come
    // later.
    s.UserWord(0, 0) = QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXX0");
    s.UserMnemonic(0, 0) = QStringLiteral("/read");
    for (int i = 0; i < 5; ++i)
        s.UserMnemonicText(i) = static_cast<std::uint8_t>("/READ"[i]);
    s.SearchWord(0) = s.SearchWord(1) = QString(32, QLatin1Char('X'));
    for (int k = 0; k < 4; ++k) {
        s.SearchGroup(k) = static_cast<std::uint8_t>(8 + k);
        s.SearchGroupText(k) = QStringLiteral("XX");
    }
    for (int i = 0; i < 160; ++i)
        s.ChNameList(i) = QStringLiteral("Chan D") + forms::Str(i);
    for (int n = 0; n <= 512; ++n) {
        s.TrigNumber(n) = 1;
        s.TrigRate(n) = 5;
    }
    s.trigseq(0) = 1;
    for (int k = 0; k < 512; ++k)
        s.trigserialbit(k) = 7;
    s.trigpulseno = 100;
    s.pserialTrigrate = 1;
}

// The main window and the parameter window as designed, with the designed ticks.
inline SettingsSnapshot designedSnapshot()
{
    // Fields not set below keep the defaults of SettingsSnapshot.
    SettingsSnapshot n;
    n.mainLeft = 0;
    n.mainTop = 0;
    n.mainWidth = 15360;
    n.mainHeight = 11520;
    n.paramLeft = 7500;
    n.paramTop = 450;
    n.rateEntry = 3;
    n.statusBar = true;
    n.displayTime = true;
    n.clockInternal = true;
    return n;
}

// The lines of a file, without their CR LF.
inline QList<QByteArray> linesOf(const QByteArray& file)
{
    // The final line end leaves one empty piece after it, which is dropped; an empty last line
    // before it stays.
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Ends the last line as well, and turns a bare LF that linesOf accepted into CR LF.
inline QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray file;
    for (const QByteArray& l : lines)
        file += l + "\r\n";
    return file;
}

// The file with line `line` (1-based) replaced.
inline QByteArray withLine(const QByteArray& file, int line, const QByteArray& text)
{
    // The line must exist: the index is not checked here.
    QList<QByteArray> lines = linesOf(file);
    lines[line - 1] = text;
    return joinLines(lines);
}

inline QByteArray firstLines(const QByteArray& file, int count)
{
    return joinLines(linesOf(file).first(count));
}

// The 1-based line of the value after the `occurrence`-th label line `label`; 0 when there is none.
inline int valueLine(const QByteArray& file, const QByteArray& label, int occurrence = 0)
{
    const QList<QByteArray> lines = linesOf(file);
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == label && occurrence-- == 0)
            return i + 2;
    return 0;
}

// Gives an empty result both for a missing label and for an empty value.
inline QByteArray valueAfter(const QByteArray& file, const QByteArray& label, int occurrence = 0)
{
    const int line = valueLine(file, label, occurrence);
    return line ? linesOf(file)[line - 1] : QByteArray();
}

// The file with the value after that label replaced.
inline QByteArray withValue(const QByteArray& file, const QByteArray& label, int occurrence, const QByteArray& text)
{
    const int line = valueLine(file, label, occurrence);
    return line ? withLine(file, line, text) : QByteArray();  // no such label: an empty file, which fails the test
}

inline QByteArray readFile(const QString& path)
{
    // Opened without text translation, so CR LF arrives intact.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace files_test
