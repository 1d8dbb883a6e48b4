// The Excel export of its largest range: 65534 rows of all four lanes in all
// three formats (13 columns, 851,942 cells), as "OK" in the export dialog of a
// started program runs it, with the yield to the window system after every
// row and the workbook saved into place; beside it the floor, libxlsxwriter
// writing the same cells into a workbook file with no program around it.
// Files go into a temporary folder under TMPDIR (TMPDIR=/dev/shm leaves the
// disk out of both sides). Reported beside the times: the rows and cells
// written and the workbook's size.

#include "output/frmexcel.h"
#include "state/program_state.h"
#include "support/startup.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <random>

namespace {

constexpr int Rows = frmExcel::MaxRows;
constexpr int Columns = 1 + 4 * 3;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// A started program whose record 0 holds random bytes in planes 0 to 3, at
// the record length of full memory on the 1 GHz class.
struct Program {
  o7090::test::Startup program;
  ProgramState& s = program.state();
  Program() {
    s.MemSize = 1048576;
    s.RecLen = s.MemSize - 32;
    s.CurWin = 0;
    s.WinRec(0) = 0;
    std::mt19937 gen(7);
    for (int g = 0; g < 4; ++g) {
      std::uint8_t* plane = s.CapBuf.plane(g, 0);
      for (std::size_t i = 0; i < s.CapBuf.samplesPerPlane(); ++i) plane[i] = static_cast<std::uint8_t>(gen());
    }
  }
};

void BM_ExcelExportAllLanesAndFormats65534Rows(benchmark::State& state) {
  Program p;
  frmExcel& dialog = forms::Instance<frmExcel>::get();
  for (int g = 0; g < 4; ++g) {
    dialog.ChkCh(g).setValue(1);
    for (int f = 0; f < 3; ++f) dialog.Formats(g)(f).setValue(1);
  }
  dialog.TxtAdds(0).setText("0");
  dialog.TxtAdds(1).setText("99999");
  const QString path = folder().filePath("export.xlsx");
  for (auto _ : state) {
    p.program.dialogs().answerFile(path);
    if (QFileInfo::exists(path)) p.program.dialogs().answerMsgBox(forms::vbYes);
    dialog.cmdOk->setValue(true);
  }
  if (dialog.TxtAdds(1).Text() != "65533") state.SkipWithError("the range was not clamped to 65534 rows");
  state.counters["rows"] = Rows;
  state.counters["cells"] = double(Rows) * Columns;
  state.counters["xlsx_MB"] = QFileInfo(path).size() / double(1 << 20);
  forms::Instance<frmExcel>::unload();
}

// The same cells, with the texts made once, through libxlsxwriter alone.
void BM_XlsxwriterSameCells(benchmark::State& state) {
  Program p;
  const ProgramState& s = p.s;
  std::array<std::array<char, 3>, 256> hex{};
  std::array<std::array<char, 8>, 256> ascii{};
  for (int b = 0; b < 256; ++b) {
    std::snprintf(hex[b].data(), 3, "%X", b);
    if (b == 0) std::copy_n("_x0000_", 8, ascii[b].begin());
    else if (b < 0x80) ascii[b] = {static_cast<char>(b), '\0'};
    else ascii[b] = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F)), '\0'};
  }
  const QByteArray path = QFile::encodeName(folder().filePath("baseline.xlsx"));
  const std::int64_t base = s.Adjaddr(0, 0);
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 1, 0, "Buffer( )", nullptr);
    for (int g = 0; g < 4; ++g) {
      const int first = 1 + 3 * g;
      const char header[] = {'L', static_cast<char>('1' + g), '\0'};
      worksheet_write_string(sheet, 0, first, header, nullptr);
      worksheet_write_string(sheet, 1, first, "Decimal", nullptr);
      worksheet_write_string(sheet, 1, first + 1, "HexDecimal", nullptr);
      worksheet_write_string(sheet, 1, first + 2, "Ascii", nullptr);
      const std::uint8_t* plane = s.CapBuf.plane(g, 0) + base + (g < 2 ? 1 : 3);
      for (int p = 0; p < Rows; ++p) {
        if (g == 0) worksheet_write_number(sheet, p + 2, 0, p, nullptr);
        const std::uint8_t byte = plane[p];
        worksheet_write_number(sheet, p + 2, first, byte, nullptr);
        worksheet_write_string(sheet, p + 2, first + 1, hex[byte].data(), nullptr);
        worksheet_write_string(sheet, p + 2, first + 2, ascii[byte].data(), nullptr);
      }
    }
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("workbook_close failed");
  }
  state.counters["rows"] = Rows;
  state.counters["cells"] = double(Rows) * Columns;
  state.counters["xlsx_MB"] = QFileInfo(QFile::decodeName(path)).size() / double(1 << 20);
}

BENCHMARK(BM_ExcelExportAllLanesAndFormats65534Rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XlsxwriterSameCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
