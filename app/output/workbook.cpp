/*
 * Writes cells straight into a libxlsxwriter workbook built under a temporary folder; save closes
 * it, reads the finished file back and puts its bytes at the target path. A non-null sheet_ means
 * that writes are accepted. The first failure clears it and leaves its reason in error_, which
 * save returns later.
 */
#include "output/workbook.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QSaveFile>

#include <utility>

SheetWriter::SheetWriter() {
  if (!folder_.isValid()) {
    fail(QStringLiteral("no temporary folder: ") + folder_.errorString());
    return;
  }
  buildPath_ = folder_.filePath(QStringLiteral("workbook.xlsx"));
  book_ = workbook_new(QFile::encodeName(buildPath_).constData());
  if (!book_) {
    fail(QStringLiteral("the workbook could not be started"));
    return;
  }
  sheet_ = workbook_add_worksheet(book_, nullptr);
  if (!sheet_) fail(QStringLiteral("the worksheet could not be added"));
}

SheetWriter::~SheetWriter() {
  if (book_) workbook_close(book_);  // frees it; the temporary folder goes next
}

void SheetWriter::fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
  sheet_ = nullptr;
}

void SheetWriter::number(int column, int row, double value) {
  if (!sheet_) return;
  // The library counts rows from 0, so row 3 goes in as 2.
  const lxw_error e = worksheet_write_number(sheet_, static_cast<lxw_row_t>(row - 1),
                                             static_cast<lxw_col_t>(column), value, nullptr);
  if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
}

void SheetWriter::text(int column, int row, const char* utf8) {
  if (!sheet_) return;
  const lxw_error e = worksheet_write_string(sheet_, static_cast<lxw_row_t>(row - 1),
                                             static_cast<lxw_col_t>(column), utf8, nullptr);
  if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
}

QString SheetWriter::save(const QString& path) {
  if (!book_) return error_.isEmpty() ? QStringLiteral("the workbook was already saved") : error_;
  const bool filled = sheet_ != nullptr;
  sheet_ = nullptr;
  // The close frees the workbook even when it fails, so book_ is emptied first and the destructor
  // does not close it again.
  const lxw_error closed = workbook_close(std::exchange(book_, nullptr));
  if (!filled) return error_;
  if (closed != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closed));

  QFile built(buildPath_);
  if (!built.open(QIODevice::ReadOnly)) return built.errorString();
  const QByteArray bytes = built.readAll();
  QSaveFile out(path);
  // Leaving before commit succeeds makes QSaveFile discard what it wrote.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    return out.errorString();
  }
  return {};
}
