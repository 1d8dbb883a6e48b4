// The channel text export: the demonstration pattern line by line, the
// format's edge cases, and a record that ends before MemSize lines.

#include "files_fixture.h"

#include "forms/text.h"
#include "shell/text_export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace files_test;

namespace {

// Record 0 as the start-up fills it: sample s of plane p holds
// 40 + (s - 50p) div 64 for 50p <= s < 50p + 4160, 104 at 50p + 4160, else 0.
void fillDemonstrationPattern(ProgramState& s)
{
    for (int p = 0; p < 8; ++p)
        for (int k = 0; k <= 4160; ++k) {
            const int sample = 50 * p + k;
            s.CapBuf(sample % 1024, sample / 1024, p, 0) = static_cast<std::uint8_t>(k < 4160 ? 40 + k / 64 : 104);
        }
}

// The export as the format describes it, one line at a time.
QByteArray expectedExport(const ProgramState& s, int rec, std::int64_t lines)
{
    QByteArray text = QByteArray(ChannelTextHeader) + "\r\n";
    const QString gap(10, QLatin1Char(' '));
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::int64_t sample = s.Adjaddr(0, rec) + i;
        const auto byte = [&](int plane) {
            return forms::Hex(std::int32_t{s.CapBuf(sample % 1024, sample / 1024, plane, rec)});
        };
        text += (forms::Format(static_cast<double>(i), QStringLiteral("000000")) + gap + byte(2) + gap + byte(1) + gap +
                 byte(0))
                    .toLatin1() +
                "\r\n";
    }
    return text;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ChannelTextExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("ch.txt"));
    }

    StateScope scope_;
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(ChannelTextExport, DemonstrationPatternLineByLine)
{
    ProgramState& s = shared();
    s.CapBuf.dimension(BoardClass::Mhz250, 1);
    fillDemonstrationPattern(s);
    s.MemSize = 8192;
    const ChannelTextResult result = exportChannelText(path_, s, 0);
    EXPECT_EQ(result.end, ChannelTextResult::End::Complete);
    EXPECT_EQ(result.lines, 8192);
    const QByteArray text = readAll(path_);
    EXPECT_EQ(text, expectedExport(s, 0, 8192));

    const QList<QByteArray> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 8193);
    EXPECT_EQ(lines[0], QByteArray("Position   D23-16     D15-8      D7-0"));
    EXPECT_EQ(lines[1], QByteArray("000000          0          0          28"));
    EXPECT_EQ(lines[101], QByteArray("000100          28          28          29"));
    EXPECT_EQ(lines[4161], QByteArray("004160          67          68          68"));  // plane 0 ends its pattern
    EXPECT_EQ(lines[8192], QByteArray("008191          0          0          0"));
}

TEST_F(ChannelTextExport, FirstValidSampleAndByteTexts)
{
    ProgramState& s = shared();
    s.CapBuf.dimension(BoardClass::Mhz250, 1);
    s.MemSize = 8192;
    s.Adjaddr(0, 1) = 12;
    const int sample = 12 + 5;
    s.CapBuf(sample, 0, 2, 1) = 0x00;
    s.CapBuf(sample, 0, 1, 1) = 0x0A;
    s.CapBuf(sample, 0, 0, 1) = 0xFF;
    s.CapBuf(12, 0, 0, 1) = 0x5C;
    ASSERT_EQ(exportChannelText(path_, s, 1).end, ChannelTextResult::End::Complete);
    const QList<QByteArray> lines = linesOf(readAll(path_));
    EXPECT_EQ(lines[1], QByteArray("000000          0          0          5C"));  // sample 12 comes first
    EXPECT_EQ(lines[6], QByteArray("000005          0          A          FF"));
}

TEST_F(ChannelTextExport, PositionsGrowBeyondSixDigits)
{
    const std::vector<std::uint8_t> zeros(1000002, 0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeChannelText(out, {zeros.data(), zeros.data(), zeros.data()}, 1000002));
    const QList<QByteArray> lines = linesOf(out.data());
    ASSERT_EQ(lines.size(), 1000003);
    EXPECT_TRUE(lines[1000000].startsWith("999999 "));
    EXPECT_TRUE(lines[1000001].startsWith("1000000 "));
    EXPECT_TRUE(lines[1000002].startsWith("1000001 "));
}

// A record whose first valid sample lies far in ends the export with the
// plane's last sample; the next plane is never read.
TEST_F(ChannelTextExport, StopsAtTheEndOfThePlane)
{
    ProgramState& s = shared();
    s.CapBuf.dimension(BoardClass::Mhz250, 0);
    const std::int64_t planeSamples = static_cast<std::int64_t>(s.CapBuf.samplesPerPlane());
    s.MemSize = 262144;
    s.Adjaddr(0, 0) = 1100;
    s.CapBuf.plane(0, 0)[planeSamples - 1] = 0x11;  // the last sample of plane 0
    s.CapBuf.plane(1, 0)[0] = 0x22;                 // what would follow it
    const ChannelTextResult result = exportChannelText(path_, s, 0);
    EXPECT_EQ(result.end, ChannelTextResult::End::RecordEnded);
    EXPECT_EQ(result.lines, planeSamples - 1100);
    const QByteArray text = readAll(path_);
    EXPECT_TRUE(text.endsWith("          0          0          11\r\n"));
    EXPECT_EQ(text.count('\n'), planeSamples - 1100 + 1);

    s.Adjaddr(0, 0) = -1;  // nothing of the record can be shown
    EXPECT_EQ(exportChannelText(path_, s, 0).lines, 0);
    EXPECT_EQ(readAll(path_), QByteArray(ChannelTextHeader) + "\r\n");
    EXPECT_EQ(exportChannelText(path_, s, 5).end, ChannelTextResult::End::RecordEnded);  // no such record
}

// In channel modes 1 and 2 a group runs through two or four planes: each
// column shows the channels it names, those the mode lacks as 0, and the
// export runs to the end of the group.
TEST_F(ChannelTextExport, ColumnsFollowTheChannelModesGroups)
{
    ProgramState& s = shared();
    s.CapBuf.dimension(BoardClass::Mhz250, 0);
    const std::int64_t planeSamples = static_cast<std::int64_t>(s.CapBuf.samplesPerPlane());
    for (int p = 0; p < 4; ++p)
        for (std::int64_t i = 0; i < planeSamples; ++i)
            s.CapBuf.plane(p, 0)[i] = static_cast<std::uint8_t>(0x10 * (p + 1) + i % 8);
    struct Case {
        std::uint8_t mode;
        int planes;  // a group's
        std::int32_t memSize;
        std::int64_t line;      // a position past the first plane
        const char* expected;  // its three columns
    };
    const Case cases[] = {
        {1, 2, 524288, planeSamples + 3, "          0          43          23"},
        {2, 4, 1048576, 3 * planeSamples + 5, "          0          0          45"},
    };
    for (const Case& c : cases) {
        s.LAPorts(LAPortsIndex::chmode) = c.mode;
        s.MemSize = c.memSize;
        s.Adjaddr(0, 0) = 0;
        const ChannelTextResult result = exportChannelText(path_, s, 0);
        EXPECT_EQ(result.end, ChannelTextResult::End::Complete) << int(c.mode);
        const QList<QByteArray> lines = linesOf(readAll(path_));
        ASSERT_EQ(lines.size(), c.memSize + 1);
        EXPECT_TRUE(lines[c.line + 1].endsWith(c.expected)) << lines[c.line + 1].toStdString();

        s.Adjaddr(0, 0) = static_cast<std::int32_t>(c.planes * planeSamples - 10);  // the group ends first
        const ChannelTextResult ended = exportChannelText(path_, s, 0);
        EXPECT_EQ(ended.end, ChannelTextResult::End::RecordEnded);
        EXPECT_EQ(ended.lines, 10);
    }
}

TEST_F(ChannelTextExport, AFileThatCannotBeWrittenIsReported)
{
    ProgramState& s = shared();
    s.CapBuf.dimension(BoardClass::Mhz250, 0);
    s.MemSize = 8192;
    const ChannelTextResult result = exportChannelText(dir_.filePath(QStringLiteral("none/ch.txt")), s, 0);
    EXPECT_EQ(result.end, ChannelTextResult::End::WriteFailed);
    EXPECT_FALSE(result.error.isEmpty());
}

}  // namespace
