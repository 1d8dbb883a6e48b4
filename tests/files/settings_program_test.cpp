// The settings file on the running program: what a read does to the windows,
// lists and menus; refused files; the start-up gate; the exit write; the
// File menu's settings items and the auto-save series.

#include "files_fixture.h"

#include "display/color.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/trig.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <tuple>
#include <optional>
#include <vector>

using namespace files_test;
using o7090::test::ProgramEnded;
using o7090::test::Startup;
using o7090::test::StartupOptions;

namespace {

QString inFolder(const Startup& program, const QString& name) { return QDir(program.programFolder()).filePath(name); }

// What the program would write now.
QByteArray currentSettings(const Startup& program)
{
    const QString path = inFolder(program, QStringLiteral("current.ini"));
    EXPECT_TRUE(SaveSettingFile(path));
    return readFile(path);
}

QByteArray edited(QByteArray file, std::initializer_list<std::tuple<const char*, int, const char*>> edits)
{
    for (const auto& [label, occurrence, value] : edits)
        file = withValue(file, label, occurrence, value);
    return file;
}

TEST(SettingsReader, DrivesTheListsWindowsAndMenus)
{
    Startup program;
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    Form2& form2 = forms::Instance<Form2>::get();
    ASSERT_TRUE(forms::Instance<trig>::loaded());  // the start-up loads it

    const int lateLevel = 8 * 200 + 128;  // "Trigger word0" of level 200, byte 0
    const QString path = inFolder(program, QStringLiteral("user.ini"));
    ASSERT_TRUE(writeFile(path, edited(currentSettings(program),
                                       {{"LAPorts8 (channelmode)", 0, " 2 "}, {"chmode", 0, " 2 "},
                                        {"qvd83left", 0, " 300 "}, {"qvd83top", 0, " 150 "},
                                        {"qvd83width", 0, " 9000 "}, {"qvd83height", 0, " 7500 "},
                                        {"form2left", 0, " 1200 "}, {"form2top", 0, " 900 "},
                                        {"clock source", 0, " 8 "}, {"Rate0", 0, " 9 "}, {"ABuflen", 0, "-1 "},
                                        {"CursorA position", 0, " 4194271 "}, {"CursorB position", 1, " 40 "},
                                        {"User color 7", 0, " 255 "},
                                        {"Trigger word0", 0, "1X0X1X0X"}, {"Trigger word0", 128, "1X0X1X0X"},
                                        {"Trigger word0", lateLevel, "10XXXXXX"},
                                        {"fre", 0, "True"}, {"mnurising", 1, "True"}, {"tool bar", 0, "True"},
                                        {"status bar", 0, "True"}, {"munTiming", 0, "False"},
                                        {"munTiming", 1, "True"}, {"timingpersistence", 0, "True"},
                                        {"statedis", 0, "True"}})));
    s.RecLen = std::max(s.RecLen, 8160);  // a record of some length, whoever sets it
    s.Updating = 33;

    LoadSettingFile(path);

    EXPECT_TRUE(program.dialogs().msgBoxes().size() == 1);  // only the start-up's detection box
    EXPECT_EQ(form2.Combo7->ListIndex(), 2);
    EXPECT_EQ(main.WindowState(), forms::vbNormal);
    EXPECT_EQ(main.Left(), 300);
    EXPECT_EQ(main.Top(), 150);
    EXPECT_EQ(main.Width(), 9000);
    EXPECT_EQ(main.Height(), 7500);  // timing windows inside the main window: the height applies
    EXPECT_EQ(form2.Left(), 1200);
    EXPECT_EQ(form2.Top(), 900);
    EXPECT_EQ(form2.Combo2->ListIndex(), 4);
    EXPECT_EQ(s.ClockSource, 8);
    EXPECT_EQ(form2.Combo1(2).ListIndex(), 9);
    EXPECT_EQ(s.RateIdx, 9);
    EXPECT_EQ(form2.Combo3(0).ListIndex(), 0);
    EXPECT_EQ(s.CursorPos(0, CursorKind::A), s.RecLen - 1);  // kept inside the record
    EXPECT_EQ(s.CursorPos(1, CursorKind::B), 40);
    EXPECT_EQ(forms::Instance<Color>::get().CommandColor(7).BackColor(), 255);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form2.Text2(i).Text(), s.TrigWord(i));
        EXPECT_EQ(main.Text6(i).Text(), s.TrigWord(i));
    }
    EXPECT_EQ(s.TrigWord(0), QStringLiteral("1X0X1X0X"));
    // The masks hold the words of every level, not only of the first sixteen.
    EXPECT_EQ(s.TrigWordMask(63, 200), '1');
    EXPECT_EQ(s.TrigWordMask(64, 200), '0');
    EXPECT_TRUE(main.displayFrequency->Checked());
    EXPECT_TRUE(main.mnurising(1).Checked());
    EXPECT_TRUE(main.mnuViewStatusBar->Checked());
    EXPECT_TRUE(main.sbStatusBar->Visible());
    EXPECT_FALSE(main.munTiming(0).Checked());
    EXPECT_TRUE(main.munTiming(1).Checked());
    EXPECT_FALSE(program.timingWindow(0).Visible());
    EXPECT_TRUE(program.timingWindow(1).Visible());
    EXPECT_EQ(program.timingWindow(1).Tag(), QStringLiteral("1"));
    EXPECT_EQ(s.TimingShown(1), QStringLiteral("True"));
    EXPECT_TRUE(main.timingpersistence->Checked());
    EXPECT_EQ(s.Persist, 255);
    EXPECT_TRUE(main.munsTATEview->Checked());
    EXPECT_FALSE(forms::Instance<trig>::loaded());  // rebuilt from the new tables when next opened
    EXPECT_EQ(s.Updating, 0);
}

// A file read into the running program and written again comes back line
// for line, the window geometry aside: every value the reader puts into a
// control or a tick is read back from there.
TEST(SettingsReader, ReadThenWrittenAgainGivesTheSameFile)
{
    Startup program;
    QByteArray file = edited(
        currentSettings(program),
        {{"LAPorts8 (channelmode)", 0, " 1 "}, {"chmode", 0, " 1 "}, {"clock source", 0, " 6 "},
         {"TrigCh", 0, " 3 "}, {"v_tshd2", 0, " 40 "}, {"Capture", 0, " 1 "}, {"Depth", 0, " 1 "},
         {"Rate0", 0, " 9 "}, {"ABuflen", 0, " 1 "}, {"object", 2, " 1 "}, {"Zoom", 1, " 8 "},
         {"Adjaddr", 1, " 159 "}, {"CursorT position", 0, " 1000 "},
         // V1 and V2 are raised to 3 when applied, so the file holds 3 there.
         {"V1 position", 0, " 3 "}, {"V2  position", 0, " 3 "}, {"V1 position", 1, " 3 "},
         {"V2  position", 1, " 3 "}, {"Ch_D5", 2, "clk, \"a\""},
         {"User color 3", 0, " 65280 "}, {"Scolor(542)", 0, " 16711680 "}, {"Trans 20", 0, " 7 "},
         {"Trigger word0", 5, "0101XXXX"}, {"Trigger word0", 128 + 5, "0101XXXX"},
         {"tool bar", 0, "True"}, {"status bar", 0, "True"}, {"time", 0, "False"}, {"sample", 0, "True"},
         {"mnuInternal", 0, "False"}, {"mnurising", 0, "True"}, {"data2timing", 0, "True"},
         {"munTiming", 1, "True"}, {"munTiming", 2, "False"}, {"munTiming", 3, "False"},
         {"refreshscreen", 0, "True"}, {"statedis", 0, "True"},
         {"trigseq", 3, " 5 "}, {"Trigger number", 3, " 250 "}, {"Trigger rate", 3, " 9 "},
         {"Triglevelcount", 0, " 8 "}, {"triggroupword", 0, " 2 "}, {"trigserialtext", 4, "1010"},
         {"trigserialbit", 4, " 3 "}, {"trigpulseno", 0, " 2.5 "}, {"LVDSMODE", 0, " 1 "}});
    // Unlabelled values, counted from the label line before them.
    const std::tuple<const char*, int, const char*> tables[] = {
        {"state", 0, "Bus A"},                          // StateName(0)
        {"state", 1, " 2 "},                            // StateBase(0)
        {"state", 3, " 17 "},                           // StateCh(0, 0)
        {"statedis", 1, "0101XXXXXXXXXXXXXXXXXXXX"},    // UserWord(0, 0)
        {"statedis", 2, "/w,r"},                        // UserMnemonic(0, 0)
        {"searchgroup", 0, "10XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},  // SearchWord(0)
        {"searchgroup", 1, " 12 "},                     // SearchGroup(0)
    };
    for (const auto& [label, offset, value] : tables) {
        const int line = valueLine(file, label) + offset;
        file = withLine(file, line, value);
    }
    const QString path = inFolder(program, QStringLiteral("round.ini"));
    ASSERT_TRUE(writeFile(path, file));
    LoadSettingFile(path);
    ASSERT_EQ(program.dialogs().msgBoxes().size(), 1u);

    QList<QByteArray> expected = linesOf(file);
    QList<QByteArray> written = linesOf(currentSettings(program));
    ASSERT_EQ(written.size(), expected.size());
    for (int line = 8; line <= 18; line += 2)
        expected[line - 1] = written[line - 1] = QByteArray();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
}

TEST(SettingsReader, ClockCodesSelectTheirEntriesAndTheHeightFollowsTheHosting)
{
    for (const bool freeWindows : {false, true}) {
        StartupOptions options;
        options.model.freeWindows = freeWindows;
        Startup program(options);
        const double height = program.main().Height();
        const QByteArray file = currentSettings(program);
        const QString path = inFolder(program, QStringLiteral("clock.ini"));
        const std::array<std::pair<const char*, int>, 5> clocks{{{" 0 ", 0}, {" 1 ", 1}, {" 2 ", 2}, {" 6 ", 3}, {" 8 ", 4}}};
        for (const auto& [code, entry] : clocks) {
            ASSERT_TRUE(writeFile(path, edited(file, {{"clock source", 0, code}, {"qvd83height", 0, " 7500 "}})));
            LoadSettingFile(path);
            EXPECT_EQ(forms::Instance<Form2>::get().Combo2->ListIndex(), entry) << code;
            EXPECT_EQ(program.state().ClockSource, QByteArray(code).trimmed().toInt()) << code;
        }
        EXPECT_EQ(program.main().Height(), freeWindows ? height : 7500) << freeWindows;
    }
}

// A refused file leaves every setting, list, window and tick as it was and
// says why once.
TEST(SettingsReader, RefusedFilesChangeNothing)
{
    Startup program;
    const QByteArray good = currentSettings(program);
    const QByteArray other = withLine(good, 1, "Model=la7050");
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // nothing: no such file
        const char* message;             // empty: no message
    };
    const Case cases[] = {
        {"another model", other, "Model or Version not match!!"},
        {"ends after trigger words 0 to 15", firstLines(good, 1238), "line 1239"},
        {"zoom 13", withValue(good, "Zoom", 0, " 13 "), "line 85"},
        {"binary after the header", firstLines(good, 3) + QByteArray("\x01\x00\xff\x80", 4), "line 4"},
        {"several megabytes", good + QByteArray(6 << 20, 'x'), "larger"},
        {"missing", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const QString path = inFolder(program, QStringLiteral("bad.ini"));
        QFile::remove(path);
        if (c.file) {
            ASSERT_TRUE(writeFile(path, *c.file));
        }
        const std::size_t boxes = program.dialogs().msgBoxes().size();
        if (*c.message)
            program.dialogs().answerMsgBox(forms::vbOK);
        program.dialogs().answerFile(path);
        program.main().mnuLoadSetting_Click();

        EXPECT_EQ(program.dialogs().msgBoxes().size(), boxes + (*c.message ? 1 : 0)) << c.what;
        if (*c.message) {
            const o7090::test::MsgBoxCall& box = program.dialogs().msgBoxes().back();
            EXPECT_TRUE(box.prompt.contains(QLatin1String(c.message))) << c.what << ": " << box.prompt.toStdString();
            EXPECT_EQ(box.buttons & 7, forms::vbOKOnly) << c.what;
        }
        EXPECT_EQ(currentSettings(program), good) << c.what;
        EXPECT_TRUE(forms::Instance<trig>::loaded()) << c.what;  // a read that applied would close it
    }
    const o7090::test::MsgBoxCall& refused = program.dialogs().msgBoxes()[1];
    EXPECT_EQ(refused.prompt, QStringLiteral("Model or Version not match!!"));
    EXPECT_TRUE(refused.title.isEmpty());
}

// "la7090.ini" is written at exit and read at the next start-up, in full
// only when "&Auto Save Setting" was ticked.
TEST(SettingsReader, DefaultFileAppliesAtStartUpOnlyWhenAutoSaveWasTicked)
{
    for (const bool autoSave : {true, false}) {
        Startup program;
        ProgramState& s = program.state();
        Qvd83& main = program.main();
        if (autoSave)
            main.mnuAutoSaveSetting_Click();
        EXPECT_EQ(s.AutoSavesetting, autoSave ? 1 : 0);
        EXPECT_EQ(main.mnuAutoSaveSetting->Checked(), autoSave);
        s.TrigWord(8 * 3 + 1) = QStringLiteral("01010101");  // a table the start-up fills again
        EXPECT_THROW(main.fileexit_Click(), ProgramEnded);
        const QByteArray written = readFile(inFolder(program, QStringLiteral("la7090.ini")));
        EXPECT_EQ(linesOf(written).size(), SettingsFileLines);
        EXPECT_EQ(linesOf(written)[1], autoSave ? QByteArray("AutoSavesetting= 1 ") : QByteArray("AutoSavesetting= 0 "));

        program.reset(StartupOptions());
        EXPECT_EQ(s.TrigWord(8 * 3 + 1), autoSave ? QStringLiteral("01010101") : QStringLiteral("XXXXXXXX")) << autoSave;
        EXPECT_EQ(main.mnuAutoSaveSetting->Checked(), autoSave);
        EXPECT_EQ(s.AutoSavesetting, autoSave ? 1 : 0);
    }
}

// A channel mode kept in "la7090.ini" comes back at the next start-up with
// everything that follows the mode: the channel enables, the rate entries and
// the memory list, not only the mode's number.
TEST(SettingsReader, ChannelModeOfTheDefaultFileAppliesAtStartUp)
{
    Startup program;
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    main.mnuAutoSaveSetting_Click();
    forms::Instance<Form2>::get().Combo7->setListIndex(2);
    ASSERT_EQ(s.LAPorts(LAPortsIndex::chmode), 2);
    const QString memoryEntry = forms::Instance<Form2>::get().Combo3(0).List(1);
    const QString rateEntry = forms::Instance<Form2>::get().Combo1(2).List(1);
    EXPECT_THROW(main.fileexit_Click(), ProgramEnded);

    program.reset(StartupOptions());
    Form2& form2 = forms::Instance<Form2>::get();
    EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), 2);
    for (int c = 0; c < 64; ++c)
        EXPECT_EQ(s.ChEnable(c), (c < 8 || (c >= 32 && c < 40)) ? 1 : 0) << c;
    EXPECT_EQ(form2.Combo3(0).List(1), memoryEntry);
    EXPECT_EQ(form2.Combo1(2).List(1), rateEntry);
    EXPECT_EQ(s.RateMap(1), 2);
}

// Closing the main window unloads the timing windows before its own unload
// writes the file; the windows shown stay shown in it.
TEST(SettingsWriter, ClosingTheProgramKeepsItsShownWindows)
{
    Startup program;
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    main.munTiming(1).setChecked(true);
    s.TimingShown(1) = QStringLiteral("True");
    program.timingWindow(1).Show();

    // The runtime's order when the main window closes.
    int cancel = 0;
    main.MDIForm_QueryUnload(cancel, forms::vbFormControlMenu);
    EXPECT_TRUE(main.closing());
    for (int w = 0; w <= 3; ++w)
        forms::Unload(program.timingWindow(w), forms::vbFormMDIForm);
    EXPECT_THROW(main.MDIForm_Unload(cancel), ProgramEnded);

    const QByteArray written = readFile(inFolder(program, QStringLiteral("la7090.ini")));
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(valueAfter(written, "munTiming", w), w <= 1 ? QByteArray("True") : QByteArray("False")) << w;
    EXPECT_TRUE(main.munTiming(0).Checked());
    EXPECT_TRUE(main.munTiming(1).Checked());
}

// A write that fails keeps the previous file, says so, and the program still ends.
TEST(SettingsWriter, FailedExitWriteIsReportedAndTheProgramEnds)
{
    Startup program;
    ASSERT_TRUE(QDir(program.programFolder()).mkdir(QStringLiteral("la7090.ini")));  // nothing can replace a folder
    program.dialogs().answerMsgBox(forms::vbOK);
    EXPECT_THROW(program.main().fileexit_Click(), ProgramEnded);
    ASSERT_EQ(program.dialogs().msgBoxes().size(), 2u);
    EXPECT_TRUE(program.dialogs().msgBoxes().back().prompt.contains(QLatin1String("could not be written")));
    EXPECT_TRUE(QFileInfo(inFolder(program, QStringLiteral("la7090.ini"))).isDir());
}

TEST(SettingsMenus, SaveAsAsksBeforeReplacingAndLoadDefaultOffersItsName)
{
    Startup program;
    Qvd83& main = program.main();
    auto& dialogs = program.dialogs();
    const QString path = inFolder(program, QStringLiteral("mine.ini"));

    struct Case {
        bool exists;
        std::optional<int> answer;  // the overwrite question's answer, when asked
        bool written;
    };
    const Case cases[] = {{false, std::nullopt, true}, {true, forms::vbNo, false}, {true, forms::vbYes, true}};
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.exists) {
            ASSERT_TRUE(writeFile(path, "old"));
        }
        if (c.answer)
            dialogs.answerMsgBox(*c.answer);
        const std::size_t boxes = dialogs.msgBoxes().size();
        dialogs.answerFile(path);
        main.mnuSaveSetting_Click();
        EXPECT_EQ(dialogs.msgBoxes().size(), boxes + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(dialogs.msgBoxes().back().prompt, QStringLiteral("This file already exists. Overwrite File?"));
            EXPECT_EQ(dialogs.msgBoxes().back().buttons & 7, forms::vbYesNo);
        }
        EXPECT_EQ(linesOf(readFile(path)).size(), c.written ? SettingsFileLines : 1);
    }
    const forms::FileRequest& save = dialogs.fileRequests().back().request;
    EXPECT_TRUE(dialogs.fileRequests().back().save);
    EXPECT_EQ(save.title, QStringLiteral("Save Setting As"));
    EXPECT_EQ(save.filter, QStringLiteral("Cfg File (*.ini)|*.ini"));
    EXPECT_EQ(save.initDir, program.state().AppPath);

    dialogs.answerFile(std::nullopt);  // cancelled: nothing written
    QFile::remove(path);
    main.mnuSaveSetting_Click();
    EXPECT_FALSE(QFile::exists(path));

    // "Load  &Default Setting" offers "Default"; no such file changes nothing.
    const QByteArray before = currentSettings(program);
    dialogs.answerFile(inFolder(program, QStringLiteral("Default")));
    main.mnuLoaddefaultSetting_Click();
    const forms::FileRequest& load = dialogs.fileRequests().back().request;
    EXPECT_FALSE(dialogs.fileRequests().back().save);
    EXPECT_EQ(load.fileName, QStringLiteral("Default"));
    EXPECT_EQ(load.filter, QStringLiteral("Cfg File (*.INI)|*.INI"));
    EXPECT_EQ(currentSettings(program), before);
    EXPECT_EQ(program.state().FileName, inFolder(program, QStringLiteral("Default")));
}

TEST(AutoSave, ItemsChooseTheSeriesLength)
{
    struct Case {
        std::vector<int> clicks;
        std::array<bool, 3> ticked;
        std::int32_t max;
    };
    const Case cases[] = {
        {{0}, {true, false, false}, 10},
        {{0, 1}, {false, true, false}, 100},
        {{1, 1}, {false, false, false}, 100},  // unticked: auto-save off, the length stays
        {{2}, {false, false, true}, 1000},
    };
    Startup program;
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            main.menutime(i).setChecked(false);
        for (int index : c.clicks) {
            s.AutoSaveNo = 7;
            main.menutime_Click(index);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(main.menutime(i).Checked(), c.ticked[i]) << c.clicks.size() << " " << i;
        EXPECT_EQ(s.AutoSaveMax, c.max);
        EXPECT_EQ(s.AutoSaveNo, 0);
    }
}

TEST(AutoSave, TenCapturesWriteTheSeriesThenItEnds)
{
    Startup program;
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    s.RecLen = std::max(s.RecLen, 8160);
    main.menutime_Click(0);
    for (int capture = 0; capture < 11; ++capture)
        AutoSaveCapture(1);
    for (int n = 0; n < 10; ++n) {
        const QString data = inFolder(program, QStringLiteral("savedata %1.qvd").arg(n));
        EXPECT_EQ(QFileInfo(data).size(), 4 * s.RecLen) << n;  // channel mode 0, one board
        EXPECT_EQ(linesOf(readFile(inFolder(program, QStringLiteral("savedata %1.cfg").arg(n)))).size(),
                  SettingsFileLines);
    }
    EXPECT_FALSE(QFile::exists(inFolder(program, QStringLiteral("savedata 10.qvd"))));
    EXPECT_EQ(s.AutoSaveNo, 10);
    EXPECT_FALSE(main.menutime(0).Checked());
    EXPECT_EQ(s.FileName, inFolder(program, QStringLiteral("savedata 9.qvd")));

    // A file that cannot be written ends the series with one message.
    ASSERT_TRUE(QFile::remove(inFolder(program, QStringLiteral("savedata 2.qvd"))));
    ASSERT_TRUE(QDir(program.programFolder()).mkdir(QStringLiteral("savedata 2.qvd")));
    main.menutime_Click(0);
    program.dialogs().answerMsgBox(forms::vbOK);
    for (int capture = 0; capture < 5; ++capture)
        AutoSaveCapture(1);
    EXPECT_EQ(s.AutoSaveNo, 3);
    EXPECT_FALSE(main.menutime(0).Checked());
    EXPECT_EQ(program.dialogs().msgBoxes().size(), 2u);
}

}  // namespace
