// The Excel export on a started program, each workbook read back from its
// sheet XML: every lane and format, the default boxes, the row limit and the
// From/To clamps, samples outside the record, "Abort", and what becomes of
// the file.

#include "xlsx_sheet.h"

#include "output/frmexcel.h"
#include "output/workbook.h"
#include "shell/qvd83.h"
#include "support/driver_log.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

namespace {

using namespace output_test;
using o7090::test::Startup;

// Column 0 is A and rows count from 1, as in the sheet. One letter is enough up to column 25; the
// tests reach column 12, which is M.
QString ref(int column, int row) { return QString(QChar('A' + column)) + QString::number(row); }

// Which lanes and formats are ticked: lanes[g], formats[g][f] (Decimal,
// HexDecimal, Ascii).
struct Ticks {
  std::array<int, 4> lanes{};
  std::array<std::array<int, 3>, 4> formats{};
};

constexpr int Marker = 0x33;  // every byte the tests do not place themselves

class ExcelExport : public ::testing::Test {
 protected:
  // Makes record 0 the current one with sample 0 at position Base, and fills the first 200
  // positions of each plane. That covers the dialog's default range up to sample 100, which ends
  // at position 113 for the lanes read furthest ahead.
  ExcelExport() : s(program.state()) {
    // A constructor cannot use ASSERT_TRUE, which returns from the function.
    EXPECT_TRUE(dir.isValid());
    s.CurWin = 0;
    s.WinRec(0) = 0;
    s.Adjaddr(0, 0) = Base;
    for (int g = 0; g < 4; ++g) std::fill_n(s.CapBuf.plane(g, 0), 200, std::uint8_t{Marker});
  }

  // Fetched anew on each call: a test unloads the dialog, and a reference kept from before would
  // then dangle.
  frmExcel& dialog() { return forms::Instance<frmExcel>::get(); }

  void tick(const Ticks& t) {
    // Writes the unticked boxes too, so nothing of the dialog's defaults or of an earlier case in
    // the same test remains.
    for (int g = 0; g < 4; ++g) {
      dialog().ChkCh(g).setValue(t.lanes[g]);
      for (int f = 0; f < 3; ++f) dialog().Formats(g)(f).setValue(t.formats[g][f]);
    }
  }
  void range(const QString& from, const QString& to) {
    dialog().TxtAdds(0).setText(from);
    dialog().TxtAdds(1).setText(to);
  }
  // Byte `position` of plane `plane` of record 0.
  void put(int plane, int position, std::uint8_t byte) { s.CapBuf.plane(plane, 0)[position] = byte; }

  // "OK", with the save dialog answered by `name` in the test's folder.
  std::optional<Sheet> exportAs(const QString& name = "out.xlsx") {
    // The answer has to be waiting before the click, because the export asks for the name and
    // writes the file before setValue returns.
    program.dialogs().answerFile(dir.filePath(name));
    dialog().cmdOk->setValue(true);
    return readSheet(dir.filePath(name));
  }

  static constexpr int Base = 10;  // Adjaddr(0) of record 0
  Startup program;
  // Bound to program's state, so program must stay declared before it.
  ProgramState& s;
  QTemporaryDir dir;
};

TEST_F(ExcelExport, EveryLaneAndFormatCellForCell) {
  // Samples 5 to 7: lanes 0 and 1 at positions 16 to 18, lanes 2 and 3 at 18 to 20.
  const std::array<std::array<std::uint8_t, 3>, 4> bytes{{
      {0x00, 0x41, 0xFF},
      {0x01, 0x7E, 0x10},
      {0xE9, 0x20, 0x5F},
      {200, 0x0F, 0x80},
  }};
  for (int g = 0; g < 4; ++g) {
    // Lanes 0 and 1 are read one position after the sample's own and lanes 2 and 3 three after it.
    // Sample 5 of lane 0 is thus at 10 + 5 + 1 = 16, and of lane 2 at 18.
    for (int i = 0; i < 3; ++i) put(g, Base + 5 + i + (g < 2 ? 1 : 3), bytes[g][i]);
  }
  // Hex text has no leading zero, so 0x0F is "F".
  const std::array<std::array<const char*, 3>, 4> hex{
      {{"0", "41", "FF"}, {"1", "7E", "10"}, {"E9", "20", "5F"}, {"C8", "F", "80"}}};
  // XML cannot hold most control characters, so they appear in the sheet's _xHHHH_ escape and are
  // compared in that raw form. Bytes from 0x80 up stay single characters with the same code, and a
  // lone underscore is not escaped.
  const std::array<std::array<QString, 3>, 4> ascii{{
      {"_x0000_", "A", QString(QChar(0xFF))},
      {"_x0001_", "~", "_x0010_"},
      {QString(QChar(0xE9)), " ", "_"},
      {QString(QChar(200)), "_x000F_", QString(QChar(0x80))},
  }};
  tick({{1, 1, 1, 1}, {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}});
  range("5", "7");
  const auto sheet = exportAs();
  ASSERT_TRUE(sheet);

  EXPECT_EQ(sheet->at("A2"), text("Buffer( )"));
  EXPECT_FALSE(sheet->at("A1"));
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    // Column A holds the sample numbers and each lane takes three columns after it: lane 3 starts
    // at 1 + 9 = 10, column K.
    const int first = 1 + 3 * g;  // B, E, H, K
    EXPECT_EQ(sheet->at(ref(first, 1)), text(QStringLiteral("L%1").arg(g + 1)));
    // The lane's name stands only above the first of its columns.
    EXPECT_FALSE(sheet->at(ref(first + 1, 1)));
    EXPECT_EQ(sheet->at(ref(first, 2)), text("Decimal"));
    EXPECT_EQ(sheet->at(ref(first + 1, 2)), text("HexDecimal"));
    EXPECT_EQ(sheet->at(ref(first + 2, 2)), text("Ascii"));
    for (int i = 0; i < 3; ++i) {
      const int row = 3 + i;
      EXPECT_EQ(sheet->at(ref(first, row)), number(bytes[g][i]));
      EXPECT_EQ(sheet->at(ref(first + 1, row)), text(hex[g][i]));
      EXPECT_EQ(sheet->at(ref(first + 2, row)), text(ascii[g][i]));
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet->at(ref(0, 3 + i)), number(5 + i));
  EXPECT_EQ(sheet->lastRow(), 5);
  // A2, four lane names, twelve format names, and three rows of a sample number with twelve values
  // make 56. The total catches stray cells that the checks by address would miss.
  EXPECT_EQ(sheet->cells.size(), 1u + 4 + 12 + 3 * 13);
  EXPECT_EQ(s.ExcelRun, 1) << "nothing clears it after an export";
}

TEST_F(ExcelExport, FromTheMenuWithTheDialogsDefaults) {
  // A lane without formats adds no column: lane 2's header gives way to lane 3's.
  put(0, Base + 1, 7);
  put(1, Base + 101, 0xAB);
  bool shown = false;
  // The handler must be registered before the menu click, since the dialog is shown and the export
  // run within that click. shown proves that the handler was reached at all.
  program.dialogs().onShow("frmExcel", [&](forms::Form& form) {
    shown = true;
    auto& excel = static_cast<frmExcel&>(form);
    EXPECT_TRUE(excel.TopMost());
    EXPECT_EQ(excel.Left(), forms::pixelsToTwips(400));
    EXPECT_EQ(excel.Top(), forms::pixelsToTwips(200));
    program.dialogs().answerFile(dir.filePath("menu.xlsx"));
    excel.cmdOk->setValue(true);
    excel.Hide();
  });
  program.main().mnuExcel->Click();
  ASSERT_TRUE(shown);
  const auto sheet = readSheet(dir.filePath("menu.xlsx"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->at("B1"), text("L1"));
  EXPECT_EQ(sheet->at("C1"), text("L2"));
  // Lanes 2 and 3 are ticked but have no format. Each writes its name into the next free column
  // without using it up, so "L4" replaces "L3" in D1 and D2 stays empty.
  EXPECT_EQ(sheet->at("D1"), text("L4"));
  EXPECT_EQ(sheet->at("B2"), text("Decimal"));
  EXPECT_EQ(sheet->at("C2"), text("HexDecimal"));
  EXPECT_FALSE(sheet->at("D2"));
  EXPECT_EQ(sheet->at("A3"), number(0));
  EXPECT_EQ(sheet->at("B3"), number(7));
  EXPECT_EQ(sheet->at("A103"), number(100));
  EXPECT_EQ(sheet->at("C103"), text("AB"));
  EXPECT_EQ(sheet->lastRow(), 103);
  // A2, three lane names, two format names, and 101 rows of three cells each: 309.
  EXPECT_EQ(sheet->cells.size(), 1u + 3 + 2 + 3 * 101);
}

TEST_F(ExcelExport, ColumnAComesFromEveryPassWithoutLaneZero) {
  // Both bytes belong to sample 2, at 10 + 2 + 1 for lane 1 and 10 + 2 + 3 for lane 3, so they
  // meet in row 3.
  put(1, Base + 3, 0x0C);
  put(3, Base + 5, 0x99);
  // Lane 0 has all its formats ticked but not its own box, and so gets no column. Lane 1 moves up
  // to B, and column A is still filled.
  tick({{0, 1, 0, 1}, {{{1, 1, 1}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}}}});
  range("2", "4");
  const auto sheet = exportAs();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->at("B1"), text("L2"));
  EXPECT_EQ(sheet->at("C1"), text("L4"));
  EXPECT_EQ(sheet->at("B3"), text("C"));
  EXPECT_EQ(sheet->at("C3"), number(0x99));
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(sheet->at(ref(0, row)), number(row - 1));
  EXPECT_EQ(sheet->cells.size(), 1u + 2 + 2 + 3 * 3);
}

struct RangeCase {
  const char* name;
  const char* from;
  const char* to;
  std::int32_t recLen;
  const char* toShown;  // the "to" box afterwards
  int lastRow;          // of the sheet; 2 when no row is written
};

TEST_F(ExcelExport, RowLimitAndClamps) {
  // "To" is limited twice: to RecLen - 1, and to the 65534 rows left under the two header rows of
  // a 65536-row sheet. From 10, the last sample is 10 + 65533 = 65543. Sample n stands in row 3 +
  // n - from, so 8150 to 8159 ends in row 12.
  const RangeCase cases[] = {
      {"from after to: headers only", "50", "40", 8160, "40", 2},
      {"to beyond the record", "8150", "999999", 8160, "8159", 3 + 9},
      {"to at the record's end", "0", "8159", 8160, "8159", 3 + 8159},
      {"more than 65534 rows", "10", "200000", 300000, "65543", 65536},
  };
  int file = 0;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.RecLen = c.recLen;
    s.MemSize = c.recLen + 32;
    tick({{1, 0, 0, 0}, {{{1, 0, 0}}}});
    range(c.from, c.to);
    // A new name for each case, since an existing file would bring up the overwrite question.
    const auto sheet = exportAs(QStringLiteral("range%1.xlsx").arg(++file));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(dialog().TxtAdds(1).Text(), c.toShown);
    EXPECT_EQ(sheet->lastRow(), c.lastRow);
    EXPECT_EQ(sheet->at("B1"), text("L1"));
    EXPECT_EQ(sheet->at("B2"), text("Decimal"));
    // With headers only there is no row 3 to compare.
    if (c.lastRow > 2) {
      EXPECT_EQ(sheet->at("A3"), number(QString(c.from).toInt()));
      EXPECT_EQ(sheet->at(ref(0, c.lastRow)), number(QString(c.toShown).toInt()));
      EXPECT_TRUE(sheet->at(ref(1, c.lastRow)));
    }
  }
}

TEST_F(ExcelExport, SamplesOutsideTheRecordEndTheExportAndAreReported) {
  s.Adjaddr(0, 0) = 0;
  put(2, 0, 0x42);
  // A reference to the growing list, so later sizes are compared with the count taken here.
  const auto& boxes = program.dialogs().msgBoxes();
  const std::size_t before = boxes.size();  // the start-up's
  {
    SCOPED_TRACE("lane 2 starts three samples in: sample -3 is position 0");
    tick({{0, 0, 1, 0}, {{{0}, {0}, {1, 0, 0}}}});
    // With the record at address 0, lane 2 finds sample -3 at position 0 and sample -2 at position
    // 1. Both exist, so a negative sample number alone is no error.
    range("-3", "-2");
    const auto sheet = exportAs("lane2.xlsx");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->at("A3"), number(-3));
    EXPECT_EQ(sheet->at("B3"), number(0x42));
    EXPECT_EQ(sheet->lastRow(), 4);
    EXPECT_EQ(boxes.size(), before);
  }
  {
    SCOPED_TRACE("lane 0 of sample -2 lies before the record; lane 2 is never reached");
    tick({{1, 0, 1, 0}, {{{1, 0, 0}, {0}, {1, 0, 0}}}});
    range("-2", "3");
    // Queued before the export, which shows the message while it runs.
    program.dialogs().answerMsgBox(forms::vbOK);
    const auto sheet = exportAs("lane0.xlsx");
    ASSERT_TRUE(sheet) << "the rows up to the failed read are kept";
    EXPECT_EQ(sheet->at("A3"), number(-2));
    // Lane 0 would need position -2 + 1 = -1. The sample number is written before the byte is
    // read, so A3 is there and B3 is not. The export ends at once, so lane 2's name is missing
    // from C1.
    EXPECT_FALSE(sheet->at("B3"));
    EXPECT_EQ(sheet->at("B1"), text("L1"));
    EXPECT_FALSE(sheet->at("C1"));
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_TRUE(boxes.back().prompt.startsWith("Sample -2 of lane L1 lies outside the record"));
  }
  {
    SCOPED_TRACE("the end of the plane");
    s.RecLen = 2000000;
    // Puts sample 1 of lane 0 on the plane's last position, (size - 3) + 1 + 1 = size - 1. Sample
    // 2 falls just past the end, so row 5 has its number but no value.
    s.Adjaddr(0, 0) = static_cast<std::int32_t>(s.CapBuf.samplesPerPlane()) - 3;
    tick({{1, 0, 0, 0}, {{{1, 0, 0}}}});
    range("0", "5");
    program.dialogs().answerMsgBox(forms::vbOK);
    const auto sheet = exportAs("end.xlsx");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->at("B4"), number(0)) << "the plane's last sample";
    EXPECT_EQ(sheet->at("A5"), number(2));
    EXPECT_FALSE(sheet->at("B5"));
    EXPECT_TRUE(boxes.back().prompt.startsWith("Sample 2 of lane L1"));
  }
}

TEST_F(ExcelExport, AbortEndsAfterTheNextRowAndKeepsTheRows) {
  struct AbortCase {
    const char* name;
    const char* to;
    std::vector<QString> present, absent;
  };
  // The click is noticed after the first row, and one more row is still written. With "to" at 100
  // that is row 4 of the same lane. With "to" at 0 lane 0 has just one row, so the extra one is
  // lane 1's first, together with its headers.
  const AbortCase cases[] = {
      {"inside a pass", "100", {"B3", "B4", "A4"}, {"B5", "A5", "C1", "C3"}},
      {"after a pass's last row: the next lane's first row", "0", {"B3", "C1", "C2", "C3"}, {"A4"}},
  };
  for (const AbortCase& c : cases) {
    SCOPED_TRACE(c.name);
    forms::Instance<frmExcel>::unload();  // a fresh dialog with its defaults: lanes 0 and 1
    range("0", c.to);
    // Queued before the export starts, because exportAs returns only when the export has ended;
    // the click has to arrive while it runs.
    o7090::test::soon([this] { dialog().cmdAbort->setValue(true); });
    const auto sheet = exportAs(QString(c.name).left(6) + ".xlsx");
    ASSERT_TRUE(sheet);
    for (const QString& cell : c.present) EXPECT_TRUE(sheet->at(cell)) << cell.toStdString();
    for (const QString& cell : c.absent) EXPECT_FALSE(sheet->at(cell)) << cell.toStdString();
    EXPECT_EQ(s.ExcelRun, 0);
  }
}

TEST_F(ExcelExport, NoLaneGivesAnEmptyWorkbook) {
  // Neither the 1 a finished export leaves nor the 0 of an aborted one, so the check at the end
  // shows that the value was left alone.
  s.ExcelRun = 5;
  tick({});
  const auto sheet = exportAs();
  ASSERT_TRUE(sheet);
  // Without a lane not even the "Buffer( )" header is written, yet the file itself is created.
  EXPECT_TRUE(sheet->cells.empty());
  EXPECT_EQ(s.ExcelRun, 5);
}

TEST_F(ExcelExport, TheWorkbookFileAndItsOpening) {
  const QString sheetType = QString::fromLatin1(XlsxMimeType);
  auto& d = program.dialogs();
  range("0", "1");

  // No value stands for a cancelled save dialog.
  d.answerFile(std::nullopt);
  dialog().cmdOk->setValue(true);
  EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a cancelled dialog writes nothing";
  EXPECT_EQ(dialog().TxtAdds(1).Text(), "1");

  d.answerFile(dir.filePath("plain"));
  dialog().cmdOk->setValue(true);
  EXPECT_TRUE(readSheet(dir.filePath("plain.xlsx"))) << "the extension is added";
  EXPECT_TRUE(d.openedUrls().empty()) << "no spreadsheet program installed";

  // From here on a program for the workbook type counts as installed, so a written workbook is
  // opened afterwards.
  d.setApplicationFor(sheetType, true);
  // Builds a new QFileInfo on each call, because one object may keep the size it read first.
  const auto sizeOf = [&] { return QFileInfo(dir.filePath("plain.xlsx")).size(); };
  const qint64 size = sizeOf();
  d.answerFile(dir.filePath("plain.xlsx"));
  d.answerMsgBox(forms::vbNo);
  // A longer range than the first export's two rows, so an overwrite would show in the file size.
  // It stays set for the next export, which is allowed to overwrite and must make the file grow.
  range("0", "50");
  dialog().cmdOk->setValue(true);
  EXPECT_EQ(d.msgBoxes().back().prompt, "This file already exists. Overwrite File?");
  EXPECT_EQ(sizeOf(), size) << "kept";
  EXPECT_TRUE(d.openedUrls().empty());

  d.answerFile(dir.filePath("plain.xlsx"));
  d.answerMsgBox(forms::vbYes);
  dialog().cmdOk->setValue(true);
  EXPECT_GT(sizeOf(), size);
  ASSERT_EQ(d.openedUrls().size(), 1u);
  EXPECT_EQ(d.openedUrls()[0], QUrl::fromLocalFile(dir.filePath("plain.xlsx")));

  d.answerFile(dir.filePath("missing/folder/x.xlsx"));
  d.answerMsgBox(forms::vbOK);
  dialog().cmdOk->setValue(true);
  EXPECT_TRUE(d.msgBoxes().back().prompt.startsWith("The workbook " + dir.filePath("missing/folder/x.xlsx") +
                                                    " could not be written ("));
  // Still the one URL from the successful overwrite.
  EXPECT_EQ(d.openedUrls().size(), 1u) << "a failed workbook is not opened";
}

TEST_F(ExcelExport, ATextThatIsNoWholeNumberIsRefused) {
  // 3000000000 is a whole number but exceeds the 32-bit maximum of 2147483647. "12x" shows that a
  // leading number is not enough.
  for (const char* bad : {"abc", "", "3000000000", "12x"}) {
    SCOPED_TRACE(bad);
    range(bad, "10");
    program.dialogs().answerMsgBox(forms::vbOK);
    dialog().cmdOk->setValue(true);
    EXPECT_EQ(program.dialogs().msgBoxes().back().prompt, "\"From\" and \"to\" take whole sample numbers.");
    EXPECT_EQ(dialog().TxtAdds(1).Text(), "10");
  }
  // The texts are checked before the save dialog is asked for, so none of the four rounds
  // requested a file name.
  EXPECT_TRUE(program.dialogs().fileRequests().empty());
}

}  // namespace
