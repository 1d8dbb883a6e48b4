#pragma once
// Reads back the first worksheet of a written .xlsx workbook: its cells by
// A1-style reference, each with its kind and its value as the sheet's XML
// holds it (a text cell's shared string, escapes such as "_x0001_" kept).

#include <QString>

#include <map>
#include <optional>

namespace output_test {

struct Cell {
  bool text = false;  // a text cell; else a number
  QString value;      // the text, or the number as the file writes it ("42", "-3")
  bool operator==(const Cell&) const = default;
};

// A number cell and a text cell, for comparisons.
inline Cell number(long long v) { return {false, QString::number(v)}; }
inline Cell text(const QString& v) { return {true, v}; }

void PrintTo(const Cell& cell, std::ostream* os);

struct Sheet {
  std::map<QString, Cell> cells;
  // The cell at `ref`, nothing when the sheet has none there.
  std::optional<Cell> at(const QString& ref) const;
  // The highest row that has a cell.
  int lastRow() const;
};

// Nothing when the file is no readable workbook.
std::optional<Sheet> readSheet(const QString& path);

}  // namespace output_test
