#pragma once
// One worksheet of a new Excel workbook (.xlsx, through libxlsxwriter),
// filled cell by cell and then saved as a whole.
//
//   SheetWriter sheet;                 // an empty workbook with one worksheet
//   sheet.text(0, 2, "Buffer( )");     // A2
//   sheet.number(1, 3, 42);            // B3
//   const QString error = sheet.save("/home/u/data.xlsx");   // empty: written
//
// Columns count from 0 (A), rows from 1, as the sheet names them. A cell
// written again takes the new value. The workbook is built in a temporary
// folder and copied into place only once it is complete, so a failed save
// leaves an earlier file of the same name as it was. Texts are UTF-8; a
// control character is kept as the sheet's own escape ("_x0001_"), as is a
// lone NUL character, which is passed as "_x0000_".

#include <QString>
#include <QTemporaryDir>

struct lxw_workbook;
struct lxw_worksheet;

// The file type of a workbook, as the desktop knows it.
inline constexpr char XlsxMimeType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

class SheetWriter {
 public:
  SheetWriter();
  ~SheetWriter();
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;

  // False when the workbook could not be started or a write failed; every
  // later write is then ignored and save fails, saying why.
  bool ok() const { return sheet_ != nullptr; }

  void number(int column, int row, double value);
  void text(int column, int row, const char* utf8);

  // Writes the workbook into `path`; the empty text when it was written, else
  // why not. The workbook is closed either way: later writes are ignored.
  QString save(const QString& path);

 private:
  void fail(const QString& why);
  QTemporaryDir folder_;
  QString buildPath_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  QString error_;
};
