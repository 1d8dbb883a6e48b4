/*
 * Builds the export dialog and, on OK, turns a range of captured samples into a workbook. The
 * click handler checks and clips the range, gets a file name, resolves the current window's record
 * to four plane pointers, then fills the sheet lane by lane, taking text cells from a ready-made
 * table. The loop and the Abort button talk through ExcelRun in the shared program state: the
 * export sets it, lets events run between rows and stops once it finds the flag cleared. Saving
 * follows however the loop ended.
 */
#include "output/frmexcel.h"

#include "output/workbook.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr std::array<const char*, 4> LaneCaptions{"D7-D0", "D15-D8", "D23-D16", "D31-D24"};
constexpr std::array<const char*, 3> FormatNames{"Decimal", "HexDecimal", "Ascii"};
constexpr int Decimal = 0;
constexpr int HexDecimal = 1;
constexpr int FirstDataColumn = 1;  // B
constexpr int FirstDataRow = 3;

// The cell texts of every byte, made once.
struct ByteTexts {
  std::array<std::array<char, 3>, 256> hex{};
  std::array<std::array<char, 8>, 256> ascii{};
  ByteTexts() {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
      auto& h = hex[b];
      if (b >= 16) h = {Digits[b >> 4], Digits[b & 15], '\0'};
      else h = {Digits[b], '\0', '\0'};
      auto& a = ascii[b];
      if (b == 0) {
        // A text cell cannot hold a bare NUL; the sheet's escape stands for it.
        std::copy_n("_x0000_", 8, a.begin());
      } else if (b < 0x80) {
        a = {static_cast<char>(b), '\0'};
      } else {
        // Two-byte UTF-8 for U+0080 to U+00FF: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        a = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F)), '\0'};
      }
    }
  }
};

const ByteTexts& byteTexts() {
  static const ByteTexts texts;
  return texts;
}

// A box's text as a whole number of the signed 32-bit range; nothing for a
// text that is no number or lies outside that range.
std::optional<std::int32_t> wholeNumber(const QString& text) {
  const std::optional<std::int64_t> value =
      forms::WholeNumber(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// The export's picture of the record: where each lane's samples lie and how
// many the plane holds.
struct RecordPlanes {
  std::array<const std::uint8_t*, 4> lanes{};
  std::int64_t samples = 0;  // valid positions 0 to samples - 1
  std::int64_t base = 0;     // Adjaddr(0) of the record
};

// Resolves CurWin to a record through WinRec and checks both indices before they are used. On
// failure the lanes stay null, which makes cmdOk_Click stop at its first sample and report it as
// outside the record.
RecordPlanes recordPlanes(const ProgramState& s) {
  RecordPlanes r;
  if (s.CurWin < 0 || s.CurWin >= static_cast<std::int32_t>(decltype(s.WinRec)::count)) return r;
  const std::int32_t rec = s.WinRec(s.CurWin);
  const CaptureMemory& memory = s.CapBuf;
  if (memory.empty() || rec < 0 || static_cast<std::size_t>(rec) >= memory.extent(3) ||
      static_cast<std::size_t>(rec) >= decltype(s.Adjaddr)::extent(1)) {
    return r;
  }
  for (int g = 0; g < 4; ++g) r.lanes[g] = memory.plane(g, rec);
  r.samples = static_cast<std::int64_t>(memory.samplesPerPlane());
  r.base = s.Adjaddr(0, rec);
  return r;
}

// How one export ended.
struct ExportEnd {
  bool outside = false;  // a sample outside the record was asked for
  std::int64_t sample = 0;
  int lane = 0;
};

}  // namespace

frmExcel::frmExcel() : Form("frmExcel") {
  setCaption("Data Output Option");
  for (int g = 0; g < 4; ++g) {
    const double left = 240 + 1700 * g;
    ChkCh.Load(*this, g, LaneCaptions[g]).Move(left, 120, 1500, 300);
    ChkCh(g).setValue(1);
    forms::Frame& frame = Frame1.Load(*this, g);
    frame.Move(left, 480, 1600, 1200);
    // The index f also picks the column heading and the cell writer in the export, so the boxes,
    // FormatNames and the Decimal and HexDecimal constants must keep one order.
    auto& formats = Formats(g);
    for (int f = 0; f < 3; ++f) formats.Load(frame, f, FormatNames[f]).Move(120, 240 + 300 * f, 1400, 270);
  }
  ChkA1(Decimal).setValue(1);
  ChkA2(HexDecimal).setValue(1);

  Frame2 = new forms::Frame(*this, "Frame2", "Buffer");
  Frame2->Move(240, 1800, 3700, 700);
  Label1 = new forms::Label(*Frame2, "Label1", "From");
  Label1->Move(120, 300, 500, 255);
  TxtAdds.Load(*Frame2, 0).Move(640, 270, 1100, 315);
  TxtAdds(0).setText("0");
  Label2 = new forms::Label(*Frame2, "Label2", "to");
  Label2->Move(1860, 300, 300, 255);
  TxtAdds.Load(*Frame2, 1).Move(2200, 270, 1100, 315);
  TxtAdds(1).setText("100");
  cmdAbort = new forms::CommandButton(*this, "cmdAbort", "Abort");
  cmdAbort->Move(4900, 1950, 1000, 400);
  cmdOk = new forms::CommandButton(*this, "cmdOk", "OK");
  cmdOk->Move(6000, 1950, 1000, 400);
  Move(0, 0, 7400, 3000);

  cmdOk->Click = [this] { cmdOk_Click(); };
  cmdAbort->Click = [this] { cmdAbort_Click(); };
}

forms::ControlArray<forms::CheckBox>& frmExcel::Formats(int lane) {
  switch (lane) {
    case 0: return ChkA1;
    case 1: return ChkA2;
    case 2: return ChkLA;
    default: return ChkLA1;
  }
}

// Only clears the flag; the loop in cmdOk_Click sees it once DoEvents has returned, and goes on to
// save. A press with no export running does not carry over, as the next export sets the flag to 1
// first.
void frmExcel::cmdAbort_Click() { shared().ExcelRun = 0; }

void frmExcel::cmdOk_Click() {
  ProgramState& s = shared();
  const std::optional<std::int32_t> from = wholeNumber(TxtAdds(0).Text());
  const std::optional<std::int32_t> last = wholeNumber(TxtAdds(1).Text());
  if (!from || !last) {
    forms::MsgBox("\"From\" and \"to\" take whole sample numbers.", forms::vbOKOnly | forms::vbExclamation);
    return;
  }
  // 64 bits keep the difference from overflowing when the boxes hold the 32-bit extremes. The span
  // is clipped first, the record's end second: From 100 and to 70000 differ by 69900, more than
  // 65533, so to becomes 65633 before RecLen is looked at.
  std::int64_t to = *last;
  if (to - *from > MaxRows - 1) to = std::int64_t{*from} + MaxRows - 1;
  if (to >= s.RecLen - 1) to = s.RecLen - 1;
  TxtAdds(1).setText(forms::NumText(static_cast<long long>(to)));

  CommonDialog1->setDialogTitle("Transfer data to Excel");
  CommonDialog1->setInitDir(s.AppPath);
  CommonDialog1->setFilter("Excel Workbook (*.xlsx)|*.xlsx");
  CommonDialog1->setFileName({});
  if (!CommonDialog1->ShowSave()) return;
  QString path = CommonDialog1->FileName();
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
  // Asked after the suffix is added, since the full name is the one that will be written.
  if (!MayReplaceFile(path)) return;

  SheetWriter sheet;
  ExportEnd end;
  const auto lanesTicked = [this] {
    for (int g = 0; g < 4; ++g) {
      if (ChkCh(g).Value() == 1) return true;
    }
    return false;
  };
  if (sheet.ok() && lanesTicked()) {
    s.ExcelRun = 1;
    sheet.text(0, 2, "Buffer( )");
    const RecordPlanes record = recordPlanes(s);
    const ByteTexts& texts = byteTexts();
    int start = FirstDataColumn;
    bool stopped = false;
    for (int g = 0; g < 4 && !stopped; ++g) {
      if (ChkCh(g).Value() != 1) continue;
      forms::ControlArray<forms::CheckBox>& formats = Formats(g);
      const char header[] = {'L', static_cast<char>('1' + g), '\0'};
      sheet.text(start, 1, header);
      int col = start;
      for (int f = 0; f < 3; ++f) {
        if (formats(f).Value() == 1) sheet.text(col++, 2, FormatNames[f]);
      }
      // With base 500, sample 0 is position 501 on lanes 0 and 1 and position 503 on lanes 2 and
      // 3.
      const std::int64_t offset = record.base + (g < 2 ? 1 : 3);
      // If to lies below From the body never runs and the lane gets its headings only.
      for (std::int64_t p = *from; p <= to; ++p) {
        const int row = static_cast<int>(p - *from + FirstDataRow);
        // Column A is filled in lane 0's pass; with lane 0 unticked, each ticked lane's pass
        // writes the same numbers again.
        if (g == 0 || ChkCh(0).Value() != 1) sheet.number(0, row, static_cast<double>(p));
        const std::int64_t position = offset + p;
        // The position must be in range, not p: with base 0 on lane 2, sample -1 is position 2,
        // which a record of three or more samples holds.
        if (!record.lanes[g] || position < 0 || position >= record.samples) {
          end = {true, p, g};
          stopped = true;
          break;
        }
        const std::uint8_t byte = record.lanes[g][position];
        col = start;
        for (int f = 0; f < 3; ++f) {
          if (formats(f).Value() != 1) continue;
          if (f == Decimal) sheet.number(col, row, byte);
          else if (f == HexDecimal) sheet.text(col, row, texts.hex[byte].data());
          else sheet.text(col, row, texts.ascii[byte].data());
          ++col;
        }
        // Tested before DoEvents, so an Abort handled in one row's DoEvents is noticed after the
        // next row is written.
        if (s.ExcelRun == 0) {
          stopped = true;
          break;
        }
        forms::DoEvents();
      }
      // Moves past this lane's columns: with Decimal alone ticked, start goes from 1 to 2 and the
      // next lane begins in column C.
      for (int f = 0; f < 3; ++f) start += formats(f).Value() == 1 ? 1 : 0;
    }
  }

  const QString error = sheet.save(path);
  // An empty string means success. A failed save ends here, so the report of an outside sample and
  // the opening step are skipped; an outside sample alone still lets the workbook open.
  if (!error.isEmpty()) {
    forms::MsgBox("The workbook " + path + " could not be written (" + error + ").",
                  forms::vbOKOnly | forms::vbExclamation);
    return;
  }
  if (end.outside) {
    forms::MsgBox(QStringLiteral("Sample %1 of lane L%2 lies outside the record: the export ended there. "
                                 "The rows before it are in the workbook.")
                      .arg(end.sample)
                      .arg(end.lane + 1),
                  forms::vbOKOnly | forms::vbExclamation);
  }
  if (forms::dialogs().hasApplicationFor(QString::fromLatin1(XlsxMimeType))) {
    forms::dialogs().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
}
