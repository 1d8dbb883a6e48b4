// Costs of the program's own files, each beside its baseline:
// - "Save Data(text format)" on a started program (demo mode, 1 GHz, two
//   boards) through Qvd83::Savetxt, the path the menu item runs once its
//   file is chosen: the formatter into a QSaveFile and its commit (flush to
//   disk and rename). Two records: 4 Mega lines (channel mode 2, full
//   memory: the D7-D0 column through planes 0-3, the others 0) and the
//   largest record of channel mode 0 (1 Mega lines of three byte columns).
//   Each next to one write() plus fdatasync() of the same bytes.
// - writing the settings file (atomically) and reading it (read, check,
//   apply), as bytes of the state and as the running program does it, with
//   the windows and lists it reads from and drives.
// File benchmarks are measured on wall time, in a temporary folder under
// TMPDIR (TMPDIR=/dev/shm leaves the disk out of both sides).

#include "shell/settings_layout.h"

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

#include <algorithm>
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

std::int64_t fileSize(const QString& path)
{
    return QFile(path).size();
}

// A started program whose current record holds random samples in the given
// channel mode and memory depth, as after a capture.
class ExportProgram {
    o7090::test::Startup program_;

public:
    ExportProgram(std::uint8_t mode, std::int32_t memSize)
    {
        ProgramState& s = program_.state();
        s.LAPorts(LAPortsIndex::chmode) = mode;
        s.MemSize = memSize;
        s.RecLen = memSize - 32;
        const std::int32_t rec = s.WinRec(s.CurWin);
        s.Adjaddr(0, rec) = 0;
        const auto bytes = randomBytes(s.CapBuf.planeStride() * 8, 10 + mode);
        std::copy(bytes.begin(), bytes.end(), s.CapBuf.plane(0, rec));
    }

    // "Save Data(text format)" into path; false when it failed.
    bool save(const QString& path)
    {
        const std::size_t before = program_.dialogs().msgBoxes().size();
        program_.main().Savetxt(path, 0);
        return program_.dialogs().msgBoxes().size() == before;
    }
};

struct ExportCase {
    const char* file;
    std::uint8_t mode;
    std::int32_t memSize;
};
constexpr ExportCase FourMegaLines{"4mega.txt", 2, 4 << 20};
constexpr ExportCase LargestModeZero{"mode0.txt", 0, 1 << 20};

void saveText(benchmark::State& state, const ExportCase& c)
{
    ExportProgram program(c.mode, c.memSize);
    const QString path = benchPath(c.file);
    for (auto _ : state) {
        if (!program.save(path))
            state.SkipWithError("export failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["lines"] = static_cast<double>(c.memSize);
}

// One write() and fdatasync() of the bytes the export writes, into a fresh
// file: the floor of the export, whose commit flushes to disk too.
void writeAndSync(benchmark::State& state, const ExportCase& c)
{
    QByteArray bytes;
    {
        ExportProgram program(c.mode, c.memSize);
        const QString exported = benchPath(c.file);
        program.save(exported);
        QFile file(exported);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
    const QByteArray path = benchPath("baseline.txt").toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.constData(), bytes.size()) != bytes.size() || ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SaveTxt4MegaLines(benchmark::State& state) { saveText(state, FourMegaLines); }
void BM_WriteFdatasync4MegaLines(benchmark::State& state) { writeAndSync(state, FourMegaLines); }
void BM_SaveTxtLargestModeZeroRecord(benchmark::State& state) { saveText(state, LargestModeZero); }
void BM_WriteFdatasyncLargestModeZeroRecord(benchmark::State& state) { writeAndSync(state, LargestModeZero); }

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

BENCHMARK(BM_SaveTxt4MegaLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFdatasync4MegaLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveTxtLargestModeZeroRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFdatasyncLargestModeZeroRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveSettingFileOnTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSettingFileOnTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
