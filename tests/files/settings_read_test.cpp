// Reading the settings file: the model check, the start-up gate, damaged
// files refused as a whole, the values the reader brings into line, and the
// order in which a read hands over to the window code.

#include "files_fixture.h"

#include "shell/binding.h"
#include "shell/settings_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cfloat>
#include <functional>
#include <string>
#include <vector>

using namespace files_test;

namespace {

QByteArray startupFile(const std::function<void(ProgramState&, SettingsSnapshot&)>& change = {})
{
    StateScope scope;
    fillStartupValues(shared());
    SettingsSnapshot shown = designedSnapshot();
    if (change)
        change(shared(), shown);
    return settingsFileBytes(shared(), shown);
}

void saveAs(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(SettingsFileRead, AnotherModelOrKindOfFileIsRefusedBeforeAnything)
{
    const QByteArray good = startupFile();
    const QByteArray files[] = {
        withLine(good, 1, "Model=la7050"),
        withLine(good, 1, "Model=LA7090"),
        QByteArray("[Settings]\r\nname=x\r\n"),
        QByteArrayLiteral("\x00\x01\x02\xff\xfe binary"),
    };
    for (const QByteArray& file : files) {
        const SettingsRead read = parseSettings(file, false, BoardClass::Ghz1);
        EXPECT_EQ(read.status, SettingsRead::Status::OtherModel);
        EXPECT_FALSE(read.applicable());
        EXPECT_TRUE(read.image.empty());
        EXPECT_EQ(read.message(QStringLiteral("x.ini")), QStringLiteral("Model or Version not match!!"));
    }
}

// The model is what line 1 holds after its first six characters; those six
// are not looked at.
TEST(SettingsFileRead, TheModelIsTheTextAfterSixCharacters)
{
    const QByteArray good = startupFile();
    for (const QByteArray& first : {QByteArray("model=la7090"), QByteArray("MODEL:la7090"), QByteArray("  Model=la7090 ")})
        EXPECT_EQ(parseSettings(withLine(good, 1, first), false, BoardClass::Ghz1).status,
                  SettingsRead::Status::Complete)
            << first.constData();
    for (const QByteArray& first : {QByteArray("Model=la70900"), QByteArray("Model= la7090"), QByteArray("la7090"),
                                   QByteArray("Model=")})
        EXPECT_EQ(parseSettings(withLine(good, 1, first), false, BoardClass::Ghz1).status,
                  SettingsRead::Status::OtherModel)
            << first.constData();
}

// At start-up the default file, read by its bare name, applies beyond its
// header only when "&Auto Save Setting" was ticked when it was saved; every
// other path is read in full.
TEST(SettingsFileRead, DefaultFileAppliesOnlyItsHeaderWithoutAutoSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    struct Case {
        std::uint8_t autoSave;
        QString path;
        SettingsRead::Status status;
    };
    const Case cases[] = {
        {0, QStringLiteral("la7090.ini"), SettingsRead::Status::HeaderOnly},
        {1, QStringLiteral("la7090.ini"), SettingsRead::Status::Complete},
        {0, dir.filePath(QStringLiteral("la7090.ini")), SettingsRead::Status::Complete},
        {0, QStringLiteral("./la7090.ini"), SettingsRead::Status::Complete},
    };
    for (const Case& c : cases) {
        saveAs(dir.filePath(QStringLiteral("la7090.ini")), startupFile([&](ProgramState& s, SettingsSnapshot&) {
                   s.AutoSavesetting = c.autoSave;
                   s.AutoLoadsetting = 5;
                   s.Capture = 2;
                   s.ChName(0, 0) = QStringLiteral("from file");
               }));
        const SettingsRead read = readSettingsFile(c.path, BoardClass::Ghz1);
        ASSERT_EQ(read.status, c.status) << c.path.toStdString();
        EXPECT_TRUE(read.message(c.path).isEmpty());

        StateScope scope;
        shared().AutoSavesetting = 1;
        shared().Capture = 1;
        std::vector<std::string> ran;
        SettingsSteps steps;
        steps.header = [&] { ran.push_back("header"); };
        steps.finish = [&] { ran.push_back("finish"); };
        SettingsSnapshot shown;
        shown.mainLeft = 99;
        applySettings(read.image, shared(), shown, steps);
        EXPECT_EQ(shared().AutoSavesetting, c.autoSave);
        EXPECT_EQ(shared().AutoLoadsetting, 5);
        const bool full = c.status == SettingsRead::Status::Complete;
        EXPECT_EQ(shared().Capture, full ? 2 : 1);
        EXPECT_EQ(shared().ChName(0, 0), full ? QStringLiteral("from file") : QString());
        EXPECT_EQ(shown.mainLeft, full ? 0.0f : 99.0f);
        const std::vector<std::string> fullSteps = {"header", "finish"};
        EXPECT_EQ(ran, full ? fullSteps : std::vector<std::string>(1, "header"));
    }
    QDir::setCurrent(previousFolder);
}

TEST(SettingsFileRead, MissingFileChangesNothingAndSaysNothing)
{
    QTemporaryDir dir;
    const QString none = dir.filePath(QStringLiteral("none.ini"));
    const SettingsRead read = readSettingsFile(none, BoardClass::Ghz1);
    EXPECT_EQ(read.status, SettingsRead::Status::Missing);
    EXPECT_TRUE(read.message(none).isEmpty());
    EXPECT_EQ(readSettingsFile(dir.path(), BoardClass::Ghz1).status, SettingsRead::Status::Missing);  // a folder
}

// A damaged file is refused as a whole with its first bad line; nothing of
// it can be applied.
TEST(SettingsFileRead, DamagedFilesAreRefusedAtTheirFirstBadLine)
{
    const QByteArray good = startupFile();
    const QByteArray tooLarge = good + QByteArray("xxxxxxxxx\r\n").repeated(5 * 1024 * 1024 / 11);
    const int linesThatFit = SettingsFileLines + static_cast<int>((SettingsFileMaxBytes - good.size()) / 11);

    struct Case {
        const char* what;
        QByteArray file;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), 1, "empty"},
        {"header only", firstLines(good, 3), 4, "ends before"},
        {"ends after the window blocks", firstLines(good, 681), 682, "ends before"},
        {"ends after trigger words 0 to 15", firstLines(good, 1238), 1239, "ends before"},
        {"ends after the group table", firstLines(good, 2321), 2322, "ends before"},
        {"ends after the mnemonic tables", firstLines(good, 37561), 37562, "ends before"},
        {"ends after the trigger levels", firstLines(good, 56874), 56875, "ends before"},
        {"ends before LVDSMODE", firstLines(good, 58977), 58978, "ends before"},
        {"AutoSavesetting not a number", withLine(good, 2, "AutoSavesetting= x"), 2, "not a number"},
        {"AutoSavesetting key", withLine(good, 2, "AutoSave= 1 "), 2, "AutoSavesetting="},
        {"AutoSavesetting 2", withLine(good, 2, "AutoSavesetting= 2 "), 2, "outside 0 to 1"},
        {"text for a byte", withLine(good, 85, "abc"), 85, "not a number"},
        {"byte above its type", withLine(good, 22, " 256 "), 22, "outside 0 to 64"},
        {"int32 above its type", withLine(good, 89, " 2147483648 "), 89, "outside"},
        {"zoom 13", withLine(good, 85, " 13 "), 85, "outside 0 to 12"},
        {"view object 4", withLine(good, 83, " 4 "), 83, "outside 0 to 3"},
        {"clock source 3", withLine(good, 20, " 3 "), 20, "not one of 0, 1, 2, 6, 8"},
        {"channel mode 3", withLine(good, 6, " 3 "), 6, "outside 0 to 2"},
        {"threshold 160", withLine(good, 64, " 160 "), 64, "outside 0 to 159"},
        {"capture mode 3", withLine(good, 73, " 3 "), 73, "outside"},
        {"rate entry 28", withLine(good, 77, " 28 "), 77, "outside 0 to 27"},
        {"memory entry 2", withLine(good, 79, " 2 "), 79, "outside -1 to 1"},
        {"negative cursor", withLine(good, 91, "-1 "), 91, "outside"},
        {"cursor beyond the largest record", withLine(good, 97, " 4194272 "), 97, "outside 0 to 4194271"},
        {"first row 160", withLine(good, 103, " 160 "), 103, "outside 0 to 159"},
        {"negative first valid sample", withLine(good, 87, "-5 "), 87, "outside"},
        {"first valid sample past the plane's spare block", withLine(good, 87, " 1025 "), 87, "outside 0 to 1024"},
        {"single beyond its type", withLine(good, 8, " 1E+39 "), 8, "outside"},
        {"negative window width", withLine(good, 12, "-5 "), 12, "outside"},
        {"double not a number", withLine(good, 58976, " 1.5.2 "), 58976, "not a number"},
        {"double beyond the largest one's written form", withLine(good, 58976, " 1.79769313486233E+308 "), 58976,
         "outside"},
        {"double far beyond", withLine(good, 58976, "-1D+400 "), 58976, "outside"},
        {"Boolean", withLine(good, 1240, "maybe"), 1240, "not True or False"},
        {"timing window tick", withLine(good, 1260, "yes"), 1260, "not True, False or empty"},
        {"group format 8", withLine(good, 1273, " 8 "), 1273, "outside 0 to 7"},
        {"group width 32", withLine(good, 1274, " 32 "), 1274, "outside 0 to 31"},
        {"group channel 64", withLine(good, 1275, " 64 "), 1275, "outside 0 to 63"},
        {"state column group 30", withLine(good, 2323, " 30 "), 2323, "outside 0 to 29"},
        {"group being edited 30", withLine(good, 2742, " 30 "), 2742, "outside 0 to 29"},
        {"mnemonic code 256", withLine(good, 2743, " 256 "), 2743, "outside 0 to 255"},
        {"search group 30", withLine(good, 37564, " 30 "), 37564, "outside 0 to 29"},
        {"edited view 10", withLine(good, 37736, " 10 "), 37736, "outside 0 to 9"},
        {"row code 190", withLine(good, 37737, " 190 "), 37737, "outside 0 to 189"},
        {"track height 6", withLine(good, 37739, " 6 "), 37739, "outside 0 to 5"},
        {"level word 513", withLine(good, 42539, " 513 "), 42539, "outside 0 to 512"},
        {"level count above 1048576", withLine(good, 43580, " 1048577 "), 43580, "outside"},
        {"level kind 2", withLine(good, 43582, " 2 "), 43582, "outside 0 to 1"},
        {"delay unit 25", withLine(good, 43588, " 25 "), 43588, "outside 0 to 24"},
        {"first level shown 505", withLine(good, 56876, " 505 "), 56876, "outside 0 to 504"},
        {"group editor word 512", withLine(good, 56882, " 512 "), 56882, "outside 0 to 511"},
        {"first serial field 125", withLine(good, 56884, " 125 "), 56884, "outside 0 to 124"},
        {"serial mode 7", withLine(good, 56886, " 7 "), 56886, "outside 0 to 6"},
        {"serial bit count 32", withLine(good, 56890, " 32 "), 56890, "outside 0 to 31"},
        {"LVDS mode 2", withLine(good, 58978, " 2 "), 58978, "outside 0 to 1"},
        {"label changed", withLine(good, 84, "Zoom2"), 84, "label \"Zoom\""},
        {"numbered label changed", withLine(good, 781, "Scolor 2"), 781, "label \"Scolor 1\""},
        {"line shifted", withLine(good, 104, ""), 104, "label \"Ch_D0\""},
        {"empty line not empty", withLine(good, 4, "x"), 4, "empty line"},
        {"section label changed", withLine(good, 1271, "states"), 1271, "label \"state\""},
        {"binary data", withLine(good, 105, QByteArray("a\0b", 3)), 105, "binary"},
        {"several megabytes", tooLarge, linesThatFit + 1, "larger"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = parseSettings(c.file, false, BoardClass::Ghz1);
        EXPECT_EQ(read.status, SettingsRead::Status::Damaged) << c.what;
        EXPECT_EQ(read.line, c.line) << c.what;
        EXPECT_TRUE(read.reason.contains(QLatin1String(c.reason))) << c.what << ": " << read.reason.toStdString();
        EXPECT_TRUE(read.message(QStringLiteral("a.ini")).contains(QString::number(c.line))) << c.what;
        EXPECT_FALSE(read.applicable()) << c.what;

        // Whatever a caller does with the result, the state stays as it was.
        StateScope scope;
        fillStartupValues(shared());
        SettingsSnapshot shown = designedSnapshot();
        const QByteArray before = settingsFileBytes(shared(), shown);
        applySettings(read.image, shared(), shown);
        EXPECT_EQ(settingsFileBytes(shared(), shown), before) << c.what;
    }
}

// Values that are sound but not in the form the program keeps them are
// brought into line while reading.
TEST(SettingsFileRead, ValuesAreBroughtIntoLine)
{
    const QByteArray good = startupFile();
    struct Case {
        const char* what;
        int line;
        QByteArray text;
        std::uint8_t boardClass;
        std::function<void(const ProgramState&, const SettingsSnapshot&)> check;
    };
    const Case cases[] = {
        {"mode 2 on a 250 MHz board", 6, " 2 ", BoardClass::Mhz250,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.LAPorts(25), 0); }},
        {"mode 2 on a 500 MHz board", 81, " 2 ", BoardClass::Mhz500,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.LAPorts(25), 1); }},
        {"mode 2 on a 1 GHz board", 81, " 2 ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.LAPorts(25), 2); }},
        {"memory entry -1", 79, "-1 ", BoardClass::Ghz1,
         [](const ProgramState&, const SettingsSnapshot& n) { EXPECT_EQ(n.memoryEntry, 0); }},
        {"rate entry into RateIdx too", 77, " 27 ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot& n) {
             EXPECT_EQ(n.rateEntry, 27);
             EXPECT_EQ(s.RateIdx, 27);
         }},
        {"empty timing window tick", 1260, "", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.TimingShown(0), QStringLiteral("False")); }},
        {"short trigger word", 43564 + 26 * 25, "01", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.TrigWord(200), QStringLiteral("01XXXXXX")); }},
        {"long trigger word", 43564 + 26 * 20, "0101010111", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.TrigWord(160), QStringLiteral("01010101")); }},
        {"short mnemonic word", 2746, "1", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) {
             EXPECT_EQ(s.UserWord(0, 0), QStringLiteral("1") + QString(23, QLatin1Char('X')));
         }},
        {"empty search word", 37563, "", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.SearchWord(0), QString(32, 'X')); }},
        {"Boolean in lower case", 1246, "true", BoardClass::Ghz1,
         [](const ProgramState&, const SettingsSnapshot& n) { EXPECT_TRUE(n.displaySample); }},
        {"Boolean as a number", 1244, "0", BoardClass::Ghz1,
         [](const ProgramState&, const SettingsSnapshot& n) { EXPECT_FALSE(n.displayTime); }},
        {"half rounds to even", 22, " 2.5 ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.TrigCh, 2); }},
        {"hexadecimal number", 48, "&H3F", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.TrigWd1A, 63); }},
        {"largest double as written", 58976, " 1.79769313486232E+308 ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.trigpulseno, DBL_MAX); }},
        {"most negative double as written", 58976, "-1.79769313486232D+308 ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.trigpulseno, -DBL_MAX); }},
        {"largest single as written", 8, " 3.402823E+38 ", BoardClass::Ghz1,
         [](const ProgramState&, const SettingsSnapshot& n) { EXPECT_EQ(n.mainLeft, 3.402823E+38f); }},
        {"blanks around a text", 105, "   name  ", BoardClass::Ghz1,
         [](const ProgramState& s, const SettingsSnapshot&) { EXPECT_EQ(s.ChName(0, 0), QStringLiteral("name")); }},
    };
    for (const Case& c : cases) {
        const SettingsRead read = parseSettings(withLine(good, c.line, c.text), false, c.boardClass);
        ASSERT_EQ(read.status, SettingsRead::Status::Complete) << c.what << ": " << read.reason.toStdString();
        StateScope scope;
        SettingsSnapshot shown;
        applySettings(read.image, shared(), shown);
        c.check(shared(), shown);
    }
}

// The mnemonic records as every settings file in use holds them: after code
// c's word, text and 24 match bits for table t come display-text bytes
// 32c + 8t to 32c + 8t + 7, which the renderer shows for table c / 64, code
// 4 (c mod 64) + t. Read, each text lands where the renderer shows it;
// written again, the lines are the same.
TEST(SettingsFileRead, MnemonicRecordsKeepTheLayoutOfTheFilesInUse)
{
    const auto recordLine = [](int c, int t) { return 2746 + 34 * (4 * c + t); };  // its UserWord line
    QList<QByteArray> lines = linesOf(startupFile());
    const auto putText = [&](int c, int t, const char* text) {
        for (int m = 0; m < 8; ++m)
            lines[recordLine(c, t) + 25 + m] = ' ' + QByteArray::number(static_cast<std::uint8_t>(text[m])) + ' ';
    };
    // Table 1, code 26 matches 0x5A on bits 0 to 7; its text is element
    // 2048 + 8 x 26 = 32 x 70 + 8 x 2, in the record of code 70, table 2.
    const int own = recordLine(26, 1);
    lines[own - 1] = "XXXXXXXXXXXXXXXX01011010";
    lines[own] = "sync";
    for (int l = 0; l < 24; ++l)
        lines[own + 1 + l] = l >= 8 ? " 0 " : (0x5A >> l & 1) ? " 49 " : " 48 ";
    putText(70, 2, "SYNC    ");
    putText(0, 1, "/WRITE  ");  // table 0, code 1: element 8
    putText(255, 3, "LAST   .");  // table 3, code 255: element 8184, the last
    const QByteArray file = joinLines(lines);

    const SettingsRead read = parseSettings(file, false, BoardClass::Ghz1);
    ASSERT_EQ(read.status, SettingsRead::Status::Complete) << read.line << ": " << read.reason.toStdString();
    StateScope scope;
    ProgramState& s = shared();
    SettingsSnapshot shown;
    applySettings(read.image, s, shown);
    const auto shownText = [&](int t, int k) {
        return QByteArray(reinterpret_cast<const char*>(s.UserMnemonicText.ptr(2048 * t + 8 * k)), 8);
    };
    EXPECT_EQ(shownText(1, 26), "SYNC    ");
    EXPECT_EQ(shownText(0, 1), "/WRITE  ");
    EXPECT_EQ(shownText(3, 255), "LAST   .");
    EXPECT_EQ(shownText(0, 0), "/READ   ");
    EXPECT_TRUE(linesOf(settingsFileBytes(s, shown)) == lines);

    // The renderer draws group 0 as USER1 over 100 samples of 0x5A.
    s.MemCode = s.MemCodeArr(0) = BoardClass::Ghz1;
    s.CapBuf.dimension(BoardClass::Ghz1, 0);
    std::fill_n(s.CapBuf.plane(0, 0), 100, std::uint8_t{0x5A});
    s.StateBase(0) = 5;
    s.StateMsb(0) = 7;
    std::vector<std::string> texts;
    const out7090_surface surface{
        &texts, [](void*, std::int32_t, std::int32_t) {}, [](void*, std::int32_t, std::int32_t) {},
        [](void*, std::int32_t, std::int32_t, std::uint32_t) {},
        [](void* ctx, std::int32_t, std::int32_t, const char* text, std::int32_t length) {
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(text, static_cast<std::size_t>(length));
        }};
    std::array<std::int32_t, 2049> workWords{};
    std::array<std::uint8_t, 2049> workBytes{};
    const std::uint8_t rowCode = 0;
    out7090::DrawLa(&surface, s.CapBuf.plane(0, 0), 0, 0, 5, s.Adjaddr.ptr(0, 0), 0, 0, 400, 0, 0, &s.MemCode,
                    workWords.data(), workBytes.data(), s.UserWordBits.data(), s.StateSym.data(),
                    s.StateColDisplay.ptr(0, 0), s.StateBase.data(), s.StateMsb.data(), s.StateCh.data(),
                    s.StateVal.data(), s.StateBits.data(), &rowCode, s.UserMnemonicText.data(), s.CapBuf.plane(0, 0),
                    s.CapBuf.plane(1, 0), s.CapBuf.plane(2, 0), s.MemCodeArr.data(), s.LAPorts.data());
    EXPECT_EQ(texts, std::vector<std::string>{"SYNC    "});
}

// Each step of the window code runs once its section's values are in, and
// before any later value arrives.
TEST(SettingsFileRead, StepsRunInFileOrderBetweenTheirSections)
{
    const QByteArray file = startupFile([](ProgramState& s, SettingsSnapshot& n) {
        s.AutoSavesetting = 1;
        s.LAPorts(25) = 2;
        n.mainLeft = 11;
        s.ClockSource = 6;
        s.TrigCh = 3;
        n.rateEntry = 9;
        n.memoryEntry = 1;
        s.Zoom(0) = 7;
        s.UserColor(0) = 0x0000FF;
        s.Scolor(542) = 0x00FF00;
        s.Trans(32) = 4;
        s.TrigWord(3) = QStringLiteral("00001111");
        n.statusBar = false;
        n.displayFrequency = true;
        s.TimingShown(1) = QStringLiteral("True");
        n.refreshScreen = true;
        s.StateName(0) = QStringLiteral("bus");
        n.stateView = true;
        s.TrigWord(4095) = QStringLiteral("1111XXXX");
        s.LVDSMODE = 1;
    });
    const SettingsRead read = parseSettings(file, false, BoardClass::Ghz1);
    ASSERT_EQ(read.status, SettingsRead::Status::Complete);

    StateScope scope;
    ProgramState& s = shared();
    SettingsSnapshot n;
    n.statusBar = true;
    std::vector<std::string> ran;
    SettingsSteps steps;
    steps.header = [&] {
        ran.push_back("header");
        EXPECT_EQ(s.AutoSavesetting, 1);
        EXPECT_EQ(s.LAPorts(25), 0);
    };
    steps.channelMode = [&] {
        ran.push_back("channelMode");
        EXPECT_EQ(s.LAPorts(25), 2);
        EXPECT_EQ(n.mainLeft, 0);
    };
    steps.windowPlaces = [&] {
        ran.push_back("windowPlaces");
        EXPECT_EQ(n.mainLeft, 11);
        EXPECT_EQ(s.ClockSource, 0);
    };
    steps.clockSource = [&] {
        ran.push_back("clockSource");
        EXPECT_EQ(s.ClockSource, 6);
        EXPECT_EQ(s.TrigCh, 0);
    };
    steps.rate = [&] {
        ran.push_back("rate");
        EXPECT_EQ(s.TrigCh, 3);
        EXPECT_EQ(n.rateEntry, 9);
        EXPECT_EQ(s.RateIdx, 9);
        EXPECT_EQ(n.memoryEntry, 0);
    };
    steps.memory = [&] {
        ran.push_back("memory");
        EXPECT_EQ(n.memoryEntry, 1);
        EXPECT_EQ(s.Zoom(0), 0);
    };
    steps.colors = [&] {
        ran.push_back("colors");
        EXPECT_EQ(s.Zoom(0), 7);
        EXPECT_EQ(s.UserColor(0), 0x0000FF);
        EXPECT_EQ(s.Scolor(542), 0x00FF00);
        EXPECT_EQ(s.Trans(32), 0);
    };
    steps.triggerWords = [&] {
        ran.push_back("triggerWords");
        EXPECT_EQ(s.Trans(32), 4);
        EXPECT_EQ(s.TrigWord(3), QStringLiteral("00001111"));
        EXPECT_TRUE(n.statusBar);
        EXPECT_TRUE(s.TrigWord(4095).isEmpty());  // the trigger levels come later
    };
    steps.menuTicks = [&] {
        ran.push_back("menuTicks");
        EXPECT_FALSE(n.statusBar);
        EXPECT_TRUE(n.displayFrequency);
        EXPECT_TRUE(s.TimingShown(1).isEmpty());
    };
    steps.timingShown = [&] {
        ran.push_back("timingShown");
        EXPECT_EQ(s.TimingShown(1), QStringLiteral("True"));
        EXPECT_FALSE(n.refreshScreen);
    };
    steps.displayTicks = [&] {
        ran.push_back("displayTicks");
        EXPECT_TRUE(n.refreshScreen);
        EXPECT_TRUE(s.StateName(0).isEmpty());
    };
    steps.finish = [&] {
        ran.push_back("finish");
        EXPECT_EQ(s.StateName(0), QStringLiteral("bus"));
        EXPECT_TRUE(n.stateView);
        EXPECT_EQ(s.TrigWord(4095), QStringLiteral("1111XXXX"));
        EXPECT_EQ(s.LVDSMODE, 1);
    };
    applySettings(read.image, s, n, steps);
    const std::vector<std::string> expected = {"header", "channelMode", "windowPlaces", "clockSource",
                                               "rate", "memory", "colors", "triggerWords",
                                               "menuTicks", "timingShown", "displayTicks", "finish"};
    EXPECT_EQ(ran, expected);
}

// Lines may end in LF alone or CR alone; the spare lines need not be there.
TEST(SettingsFileRead, OtherLineEndsAndAMissingSpareAreRead)
{
    QByteArray good = startupFile([](ProgramState& s, SettingsSnapshot&) { s.LVDSMODE = 1; });
    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    QByteArray cr = good;
    cr.replace("\r\n", "\r");
    const QByteArray files[] = {lf, cr, firstLines(good, 58978), firstLines(good, 58978).chopped(2)};
    for (const QByteArray& file : files) {
        const SettingsRead read = parseSettings(file, false, BoardClass::Ghz1);
        ASSERT_EQ(read.status, SettingsRead::Status::Complete) << read.line << " " << read.reason.toStdString();
        StateScope scope;
        SettingsSnapshot shown;
        applySettings(read.image, shared(), shown);
        EXPECT_EQ(shared().LVDSMODE, 1);
        EXPECT_EQ(settingsFileBytes(shared(), shown), good);
    }
}

}  // namespace
