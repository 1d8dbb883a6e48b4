// Capture-data files on the running program: the settings file beside each,
// saving the current window's record and loading it block by block per
// channel mode and load item, the overwrite question, failed writes, and the
// text export menu.

#include "files_fixture.h"

#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "shell/text_export.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

using namespace files_test;
using o7090::test::Startup;

namespace {

QString inFolder(const Startup& program, const QString& name) { return QDir(program.programFolder()).filePath(name); }

TEST(DataFiles, SettingsFileBesideReplacesOnlyTheExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/run.qvd", "/data/run.cfg"},
        {"/data/run.Qvd", "/data/run.cfg"},
        {"/data/a.b.qvd", "/data/a.b.cfg"},
        {"/data.2024/run", "/data.2024/run.cfg"},  // no extension: the folder keeps its dot
        {"/data/run.q", "/data/run.cfg"},
        {"/data/.qvd", "/data/.qvd.cfg"},
        {"/data/run.cfg", "/data/run.cfg.cfg"},  // never the data file itself
        {"run.qvd", "run.cfg"},
    };
    for (const auto& [data, cfg] : cases)
        EXPECT_EQ(SettingsFileBeside(QString::fromLatin1(data)), QString::fromLatin1(cfg)) << data;
}

class DataFileProgram : public ::testing::Test {
protected:
    // A record of some length in channel mode 0, whoever computes it.
    void SetUp() override
    {
        selectChannelMode(0);
    }

    // The channel mode as the parameter window sets it, with its depth.
    void selectChannelMode(int mode)
    {
        ProgramState& s = state();
        Form2& form2 = forms::Instance<Form2>::get();
        s.LAPorts(LAPortsIndex::chmode) = static_cast<std::uint8_t>(mode);
        form2.Combo7->setListIndex(mode);
        form2.Combo7_Change();
        ApplyMemoryDepth();
        s.RecLen = std::max(s.RecLen, 8160);
    }

    ProgramState& state() { return program_.state(); }
    Qvd83& main() { return program_.main(); }
    QString path(const char* name) const { return inFolder(program_, QString::fromLatin1(name)); }

    void fillRecord(int record, unsigned seed)
    {
        ProgramState& s = state();
        std::mt19937 random(seed);
        for (int p = 0; p < 8; ++p) {
            std::uint8_t* plane = s.CapBuf.plane(p, record);
            for (std::size_t i = 0; i < s.CapBuf.samplesPerPlane(); ++i)
                plane[i] = static_cast<std::uint8_t>(random());
        }
    }

    void clearRecord(int record)
    {
        ProgramState& s = state();
        std::memset(s.CapBuf.plane(0, record), 0, 8 * s.CapBuf.planeStride());
    }

    bool sameGroup(int plane, int fromRecord, int toRecord, std::int32_t length)
    {
        const ProgramState& s = state();
        return std::memcmp(s.CapBuf.plane(plane, fromRecord), s.CapBuf.plane(plane, toRecord), length) == 0;
    }

    bool emptyPlane(int plane, int record)
    {
        const ProgramState& s = state();
        const std::uint8_t* p = s.CapBuf.plane(plane, record);
        return std::all_of(p, p + s.CapBuf.samplesPerPlane(), [](std::uint8_t b) { return b == 0; });
    }

    // "Save Data &As..." of window 1's record 1 into `name`.
    void saveFromWindow1(const char* name)
    {
        state().CurWin = 1;
        state().WinRec(1) = 1;
        program_.dialogs().answerFile(path(name));
        main().mnuFileSaveAs_Click();
    }

    // "&Load Data..." into the record of window 0, record 0.
    void loadIntoWindow0(const char* name)
    {
        state().CurWin = 0;
        state().WinRec(0) = 0;
        program_.dialogs().answerFile(path(name));
        main().mnuFileOpen_Click();
    }

    Startup program_;
};

// What is saved is the current window's record; what is loaded goes into the
// current window's record, one block per channel group, each only while its
// load item is ticked.
TEST_F(DataFileProgram, SaveAndLoadPerChannelModeAndLoadItem)
{
    struct Case {
        int mode;
        bool twoBoards;
        int untick;  // a load item to untick, or -1
        int blocks;  // in the file
        std::vector<int> loaded;
        std::vector<int> untouched;
    };
    const Case cases[] = {
        {0, false, -1, 4, {0, 1, 2, 3}, {4, 5, 6, 7}},  // at most four blocks, all items ticked
        {0, false, 1, 4, {0, 2, 3}, {1}},
        {0, true, 6, 8, {0, 1, 2, 3, 4, 5, 7}, {6}},
        {1, true, -1, 4, {0, 2, 4, 6}, {}},
        {2, false, -1, 1, {0}, {4}},
        {2, true, 2, 2, {0}, {4}},  // item 2 gates board 2's block
        {2, true, 1, 2, {0, 4}, {}},  // item 1 gates nothing
    };
    ProgramState& s = state();
    fillRecord(1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " two boards " << c.twoBoards << " untick " << c.untick);
        s.LAPorts(LAPortsIndex::Board2Type) = c.twoBoards ? 1 : 0;
        selectChannelMode(c.mode);
        const std::int32_t length = s.RecLen;
        QFile::remove(path("cap.qvd"));
        QFile::remove(path("cap.cfg"));
        saveFromWindow1("cap.qvd");
        EXPECT_EQ(QFileInfo(path("cap.qvd")).size(), static_cast<qint64>(c.blocks) * length);
        EXPECT_EQ(linesOf(readFile(path("cap.cfg"))).size(), SettingsFileLines);
        EXPECT_EQ(s.TwoBoards, c.twoBoards ? 1 : 0);

        clearRecord(0);
        if (c.untick >= 0)
            main().mnuLoaddata_Click(c.untick);
        loadIntoWindow0("cap.qvd");
        if (c.untick >= 0)
            main().mnuLoaddata_Click(c.untick);
        EXPECT_EQ(s.RecLen, length);
        EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), c.mode);
        for (int p : c.loaded)
            EXPECT_TRUE(sameGroup(p, 1, 0, length)) << "plane " << p;
        for (int p : c.untouched)
            EXPECT_TRUE(emptyPlane(p, 0)) << "plane " << p;
        EXPECT_EQ(s.FileName, path("cap.qvd"));
        EXPECT_EQ(s.CfgFileName, path("cap.cfg"));
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(main().mnuLoaddata(i).Checked());
    EXPECT_EQ(program_.dialogs().msgBoxes().size(), 1u);  // the start-up's box only
}

TEST_F(DataFileProgram, SaveAsksWhenEitherFileExists)
{
    struct Case {
        bool cfgExists;
        bool dataExists;
        std::optional<int> answer;  // nothing: not asked
    };
    const Case cases[] = {
        {false, false, std::nullopt},
        {true, false, forms::vbNo},
        {false, true, forms::vbNo},
        {true, true, forms::vbYes},
    };
    auto& dialogs = program_.dialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfgExists << c.dataExists);
        QFile::remove(path("run.qvd"));
        QFile::remove(path("run.cfg"));
        if (c.cfgExists) {
            ASSERT_TRUE(writeFile(path("run.cfg"), "old settings"));
        }
        if (c.dataExists) {
            ASSERT_TRUE(writeFile(path("run.qvd"), "old data"));
        }
        if (c.answer)
            dialogs.answerMsgBox(*c.answer);
        const std::size_t boxes = dialogs.msgBoxes().size();
        saveFromWindow1("run.qvd");
        EXPECT_EQ(dialogs.msgBoxes().size(), boxes + (c.answer ? 1 : 0));
        const bool written = c.answer != forms::vbNo;
        EXPECT_EQ(QFileInfo(path("run.qvd")).size(), written ? 4 * state().RecLen : (c.dataExists ? 8 : 0));
        EXPECT_EQ(readFile(path("run.cfg")).startsWith("Model=la7090"), written);
    }
    const forms::FileRequest& request = dialogs.fileRequests().back().request;
    EXPECT_EQ(request.title, QStringLiteral("Save Data As"));
    EXPECT_EQ(request.filter, QStringLiteral("Qvd File (*.Qvd)|*.Qvd"));
    EXPECT_EQ(request.initDir, state().AppPath);

    dialogs.answerFile(std::nullopt);
    main().mnuFileSaveAs_Click();  // cancelled: nothing asked, nothing written
    EXPECT_EQ(dialogs.msgBoxes().size(), 4u);
}

namespace {
void shortWrite(const std::uint8_t*, std::int32_t, const char* path, const std::uint8_t*, const std::uint8_t*, std::int32_t)
{
    QFile file(QFile::decodeName(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("half a block");
}
}  // namespace

// A write that does not complete keeps the previous files and says so.
TEST_F(DataFileProgram, FailedWritesKeepThePreviousFiles)
{
    auto& dialogs = program_.dialogs();
    ASSERT_TRUE(writeFile(path("run.qvd"), "previous data"));
    const auto previous = out7090::vc_savedata.replace(&shortWrite);
    dialogs.answerMsgBox(forms::vbOK);
    EXPECT_FALSE(SaveCaptureData(path("run.qvd"), 1));
    out7090::vc_savedata.replace(previous);
    EXPECT_EQ(readFile(path("run.qvd")), QByteArray("previous data"));
    EXPECT_TRUE(dialogs.msgBoxes().back().prompt.contains(QLatin1String("could not be written")));
    EXPECT_EQ(QDir(program_.programFolder()).entryList({QStringLiteral("run.qvd*")}, QDir::Files).size(), 1);

    // Without its settings file the data is not written either.
    QFile::remove(path("run.qvd"));
    ASSERT_TRUE(QDir(program_.programFolder()).mkdir(QStringLiteral("run.cfg")));
    dialogs.answerMsgBox(forms::vbYes);  // "run.cfg" exists
    dialogs.answerMsgBox(forms::vbOK);
    saveFromWindow1("run.qvd");
    EXPECT_FALSE(QFile::exists(path("run.qvd")));
    EXPECT_TRUE(dialogs.msgBoxes().back().prompt.contains(QLatin1String("settings file")));
}

// The data comes in whatever its settings file says: a missing one keeps
// the settings silently, another model's is refused with its message.
TEST_F(DataFileProgram, DataLoadsWithoutItsSettingsFile)
{
    fillRecord(1, 3);
    saveFromWindow1("run.qvd");
    const QByteArray cfg = readFile(path("run.cfg"));
    for (const bool otherModel : {false, true}) {
        QFile::remove(path("run.cfg"));
        if (otherModel) {
            ASSERT_TRUE(writeFile(path("run.cfg"), withLine(cfg, 1, "Model=la7050")));
            program_.dialogs().answerMsgBox(forms::vbOK);
        }
        const std::size_t boxes = program_.dialogs().msgBoxes().size();
        clearRecord(0);
        loadIntoWindow0("run.qvd");
        EXPECT_EQ(program_.dialogs().msgBoxes().size(), boxes + (otherModel ? 1 : 0));
        for (int p = 0; p < 4; ++p)
            EXPECT_TRUE(sameGroup(p, 1, 0, state().RecLen)) << otherModel << " plane " << p;
    }
    EXPECT_EQ(program_.dialogs().msgBoxes().back().prompt, QStringLiteral("Model or Version not match!!"));
}

// With the windows linked by point, "&Load Data..." fills the record of the
// window that was current when the item was chosen, although reading the
// settings file beside the data makes window 0 current; the record takes the
// alignment of the record saved into the file, and every other record keeps
// its own.
TEST(DataFileRecords, LoadGoesIntoTheCurrentWindowsRecordWithTheSavedAlignment)
{
    o7090::test::StartupOptions options;
    options.model.model = 0;  // 250 MHz: ten small records
    options.model.moreRecords = true;
    options.memory = {2048u << 20, 0};
    Startup program(options);
    ProgramState& s = program.state();
    Qvd83& main = program.main();
    ASSERT_EQ(s.MaxRec, 9);
    main.data2timing_Click();
    const std::int32_t length = s.RecLen;
    ASSERT_GT(length, 0);
    std::mt19937 random(5);
    for (int p = 0; p < 4; ++p)
        for (std::int32_t i = 0; i < length; ++i)
            s.CapBuf.plane(p, 5)[i] = static_cast<std::uint8_t>(random());
    s.Adjaddr(0, 5) = 987;
    s.Adjaddr(0, 0) = 11;

    s.CurWin = 5;
    program.dialogs().answerFile(inFolder(program, "rec5.qvd"));
    main.mnuFileSaveAs_Click();
    const QByteArray cfg = readFile(inFolder(program, "rec5.cfg"));
    EXPECT_EQ(valueAfter(cfg, "Adjaddr"), QByteArray(" 987 "));  // the first window block
    EXPECT_EQ(s.Adjaddr(0, 0), 11);

    const std::vector<std::uint8_t> record0(s.CapBuf.plane(0, 0), s.CapBuf.plane(0, 0) + length);
    std::memset(s.CapBuf.plane(0, 7), 0, 4 * s.CapBuf.planeStride());
    s.Adjaddr(0, 7) = 77;
    s.Adjaddr(0, 2) = 22;
    s.CurWin = 7;
    program.dialogs().answerFile(inFolder(program, "rec5.qvd"));
    main.mnuFileOpen_Click();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(std::memcmp(s.CapBuf.plane(p, 7), s.CapBuf.plane(p, 5), length), 0) << "plane " << p;
    EXPECT_TRUE(std::equal(record0.begin(), record0.end(), s.CapBuf.plane(0, 0)));
    EXPECT_EQ(s.Adjaddr(0, 7), 987);
    EXPECT_EQ(s.Adjaddr(3, 7), 0);
    EXPECT_EQ(s.Adjaddr(0, 0), 11);
    EXPECT_EQ(s.Adjaddr(0, 2), 22);
    EXPECT_EQ(s.Adjaddr(0, 5), 987);

    // Without its settings file the data comes in and the record keeps its alignment.
    QFile::remove(inFolder(program, "rec5.cfg"));
    s.Adjaddr(0, 3) = 33;
    s.CurWin = 3;
    program.dialogs().answerFile(inFolder(program, "rec5.qvd"));
    main.mnuFileOpen_Click();
    EXPECT_EQ(std::memcmp(s.CapBuf.plane(0, 3), s.CapBuf.plane(0, 5), length), 0);
    EXPECT_EQ(s.Adjaddr(0, 3), 33);
}

// The text export of the record the current window shows: the start-up's
// demonstration pattern in record 0.
TEST_F(DataFileProgram, TextExportMenu)
{
    auto& dialogs = program_.dialogs();
    ProgramState& s = state();
    s.CurWin = 1;
    s.WinRec(1) = 0;
    dialogs.answerFile(path("ch.txt"));
    main().mnuSaveTxtCh_Click(0);
    const forms::FileRequest& request = dialogs.fileRequests().back().request;
    EXPECT_EQ(request.title, QStringLiteral("Save Ch Data(text format) As"));
    EXPECT_EQ(request.filter, QStringLiteral("txt File (*.txt)|*.txt"));
    const QList<QByteArray> lines = linesOf(readFile(path("ch.txt")));
    ASSERT_EQ(lines.size(), s.MemSize + 1);
    EXPECT_EQ(lines[0], QByteArray("Position   D23-16     D15-8      D7-0"));
    EXPECT_EQ(lines[1], QByteArray("000000          0          0          28"));
    EXPECT_EQ(lines[101], QByteArray("000100          28          28          29"));

    dialogs.answerFile(path("ch.txt"));
    dialogs.answerMsgBox(forms::vbNo);
    ASSERT_TRUE(writeFile(path("ch.txt"), "keep"));
    main().mnuSaveTxtCh_Click(0);
    EXPECT_EQ(readFile(path("ch.txt")), QByteArray("keep"));

    // A target that cannot be written is reported; the next file works.
    ASSERT_TRUE(QDir(program_.programFolder()).mkdir(QStringLiteral("dir.txt")));
    dialogs.answerFile(path("dir.txt"));
    dialogs.answerMsgBox(forms::vbYes);
    dialogs.answerMsgBox(forms::vbOK);
    main().mnuSaveTxtCh_Click(0);
    EXPECT_TRUE(dialogs.msgBoxes().back().prompt.contains(QLatin1String("could not be written")));
    EXPECT_TRUE(SaveSettingFile(path("after.ini")));
}

}  // namespace
