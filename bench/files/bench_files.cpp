// Costs of the program's own files, each beside its baseline:
// - the channel text export of 4 Mega lines (the formatter over three byte
//   columns) and of the largest record it can export (channel mode 0 of the
//   1 GHz class, 1 Mega lines), each next to one write() of the same bytes;
// - writing the settings file (atomically) and reading it (read, check,
//   apply), as bytes of the state and as the running program does it, with
//   the windows and lists it reads from and drives.
// File benchmarks are measured on wall time, in a temporary folder under
// TMPDIR (TMPDIR=/dev/shm leaves the disk out of both sides).

#include "shell/settings_layout.h"
#include "shell/text_export.h"

#include "forms/text.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "support/startup.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <vector>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString benchPath(const char* name)
{
    return folder().filePath(QString::fromLatin1(name));
}

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed)
{
    std::vector<std::uint8_t> v(n);
    std::mt19937 gen(seed);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(gen());
    return v;
}

constexpr std::int64_t MegaLines4 = 4 * 1024 * 1024;

struct Columns {
    std::vector<std::uint8_t> high = randomBytes(MegaLines4, 1);
    std::vector<std::uint8_t> middle = randomBytes(MegaLines4, 2);
    std::vector<std::uint8_t> low = randomBytes(MegaLines4, 3);
};

const Columns& columns()
{
    static const Columns c;
    return c;
}

std::int64_t fileSize(const QString& path)
{
    return QFile(path).size();
}

// One write() of `bytes` bytes into a fresh file, as the text export's floor.
void oneWrite(benchmark::State& state, std::int64_t bytes)
{
    const std::vector<char> data(static_cast<std::size_t>(bytes), 'x');
    const QByteArray path = benchPath("baseline.txt").toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ChannelText4MegaLines(benchmark::State& state)
{
    const Columns& c = columns();
    const QString path = benchPath("columns.txt");
    for (auto _ : state) {
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        if (!writeChannelText(out, {c.high.data(), c.middle.data(), c.low.data()}, MegaLines4))
            state.SkipWithError("export failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["lines"] = static_cast<double>(MegaLines4);
}

void BM_OneWrite4MegaLines(benchmark::State& state)
{
    const Columns& c = columns();
    QFile sizing(benchPath("columns.txt"));
    sizing.open(QIODevice::WriteOnly | QIODevice::Truncate);
    writeChannelText(sizing, {c.high.data(), c.middle.data(), c.low.data()}, MegaLines4);
    sizing.close();
    oneWrite(state, fileSize(sizing.fileName()));
}

// The largest record the export reads: 1 GHz class, channel mode 0, full memory.
struct LargestRecord {
    StateScope scope;
    LargestRecord()
    {
        ProgramState& s = shared();
        s.CapBuf.dimension(BoardClass::Ghz1, 0);
        s.MemSize = 1048576;
        s.Adjaddr(0, 0) = 159;
        for (int p = 0; p < 3; ++p) {
            const auto bytes = randomBytes(s.CapBuf.samplesPerPlane(), 10 + p);
            std::copy(bytes.begin(), bytes.end(), s.CapBuf.plane(p, 0));
        }
    }
};

void BM_ChannelTextLargestRecord(benchmark::State& state)
{
    LargestRecord record;
    const QString path = benchPath("record.txt");
    for (auto _ : state) {
        if (exportChannelText(path, shared(), 0).end != ChannelTextResult::End::Complete)
            state.SkipWithError("export failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_OneWriteLargestRecord(benchmark::State& state)
{
    LargestRecord record;
    const QString path = benchPath("record.txt");
    exportChannelText(path, shared(), 0);
    oneWrite(state, fileSize(path));
}

// A state with every text of the file filled, as after start-up.
struct FilledState {
    StateScope scope;
    SettingsSnapshot shown;
    FilledState()
    {
        ProgramState& s = shared();
        for (int k = 0; k <= 20479; ++k)
            s.TrigWord(k) = QStringLiteral("XXXXXXXX");
        for (int v = 0; v < 10; ++v)
            for (int r = 0; r < 160; ++r)
                s.ChName(v, r) = QStringLiteral("Chan D") + forms::Str(r);
        for (int c = 0; c < 256; ++c)
            for (int t = 0; t < 4; ++t)
                s.UserWord(c, t) = QString(24, QLatin1Char('X'));
        s.UserMnemonicText.fill(32);
        s.UserWordBits.fill(255);
        for (int i = 0; i < 160; ++i)
            s.ChNameList(i) = QStringLiteral("Chan D") + forms::Str(i);
        s.SearchWord(0) = s.SearchWord(1) = QString(32, QLatin1Char('X'));
        for (int w = 0; w < 4; ++w)
            s.TimingShown(w) = QStringLiteral("True");
        for (int n = 0; n < 512; ++n) {
            s.TrigNumber(n) = 1;
            s.TrigRate(n) = 5;
            s.trigserialbit(n) = 7;
        }
        s.trigpulseno = 100;
    }
};

void BM_SettingsWrite(benchmark::State& state)
{
    FilledState filled;
    const QString path = benchPath("la7090.ini");
    for (auto _ : state) {
        if (!writeSettingsFile(path, shared(), filled.shown).ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_SettingsRead(benchmark::State& state)
{
    FilledState filled;
    const QString path = benchPath("settings.ini");
    writeSettingsFile(path, shared(), filled.shown);
    for (auto _ : state) {
        const SettingsRead read = readSettingsFile(path, BoardClass::Ghz1);
        if (read.status != SettingsRead::Status::Complete)
            state.SkipWithError("read failed");
        SettingsSnapshot shown;
        applySettings(read.image, shared(), shown);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// The running program, "Save Set&ting As..." and "Load &Setting" without their dialogs.
void BM_SaveSettingFileOnTheProgram(benchmark::State& state)
{
    o7090::test::Startup program;
    const QString path = QDir(program.programFolder()).filePath(QStringLiteral("user.ini"));
    for (auto _ : state) {
        if (!SaveSettingFile(path))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_LoadSettingFileOnTheProgram(benchmark::State& state)
{
    o7090::test::Startup program;
    const QString path = QDir(program.programFolder()).filePath(QStringLiteral("user.ini"));
    SaveSettingFile(path);
    for (auto _ : state)
        LoadSettingFile(path);
    if (program.dialogs().msgBoxes().size() != 1)
        state.SkipWithError("the file was refused");
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

BENCHMARK(BM_ChannelText4MegaLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneWrite4MegaLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChannelTextLargestRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneWriteLargestRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveSettingFileOnTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSettingFileOnTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
