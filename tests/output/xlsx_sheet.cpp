/*
 * Turns a workbook file into a map of cells without a spreadsheet library, so tests can check what
 * was really written. readSheet() unpacks the whole archive in memory, reads the shared strings if
 * there are any, then walks the first sheet's XML and looks up text cells by their index in those
 * strings. An archive that cannot be unpacked comes back without members, which readSheet()
 * reports as no sheet, just like broken XML or an index out of range.
 */
#include "xlsx_sheet.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace output_test {
namespace {

// Reads a little-endian number from its highest byte down: the bytes 50 4B give 0x4B50. It does
// not check the range, so callers test the offset first.
std::uint32_t le(const QByteArray& b, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// The members of a zip archive by name (stored or deflated members only).
std::map<QString, QByteArray> unzip(const QByteArray& zip) {
  std::map<QString, QByteArray> members;
  // The end record closes the archive, so the search runs from the back. It takes at least 22
  // bytes and holds the number of entries at 10 and the directory's offset at 16.
  const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0 || end + 22 > zip.size()) return members;
  const int count = static_cast<int>(le(zip, end + 10, 2));
  qsizetype entry = le(zip, end + 16, 4);
  for (int i = 0; i < count; ++i) {
    if (entry + 46 > zip.size() || le(zip, entry, 4) != 0x02014b50) return {};
    const std::uint32_t method = le(zip, entry + 10, 2);
    const std::uint32_t packed = le(zip, entry + 20, 4);
    const std::uint32_t size = le(zip, entry + 24, 4);
    const int nameLength = static_cast<int>(le(zip, entry + 28, 2));
    const qsizetype local = le(zip, entry + 42, 4);
    const QString name = QString::fromUtf8(zip.mid(entry + 46, nameLength));
    // Moves on to the next directory entry past the name, the extra field and the comment. The
    // fields of this entry must be read before this line.
    entry += 46 + nameLength + le(zip, entry + 30, 2) + le(zip, entry + 32, 2);
    if (local + 30 > zip.size()) return {};
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the start of the data is worked out from these.
    const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
    if (data + packed > zip.size()) return {};
    QByteArray out;
    if (method == 0) {
      out = zip.mid(data, packed);
    } else if (method == 8) {
      out.resize(size);
      z_stream z{};
      // Negative window bits select raw deflate data, as zip members carry no zlib header.
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
      z.avail_in = packed;
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = size;
      // The output has exactly the size the directory states, so one call must reach the end of
      // the stream; any other result means damaged data.
      const int result = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      if (result != Z_STREAM_END) return {};
    } else {
      return {};
    }
    members[name] = out;
  }
  return members;
}

// Cells refer to these strings by position, so each si element adds one entry, even an empty one.
// Formatted text is split over several t elements, which are joined.
std::vector<QString> sharedStrings(const QByteArray& xml) {
  std::vector<QString> strings;
  QXmlStreamReader r(xml);
  QString current;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("si")) current.clear();
    if (r.isStartElement() && r.name() == QLatin1String("t")) current += r.readElementText();
    if (r.isEndElement() && r.name() == QLatin1String("si")) strings.push_back(current);
  }
  return strings;
}

// "AB12" gives 12; a reference without digits gives 0.
int rowOf(const QString& ref) {
  const auto digits = ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
  return digits < 0 ? 0 : ref.mid(digits).toInt();
}

}  // namespace

void PrintTo(const Cell& cell, std::ostream* os) {
  *os << (cell.text ? "text \"" : "number ") << cell.value.toStdString() << (cell.text ? "\"" : "");
}

std::optional<Cell> Sheet::at(const QString& ref) const {
  const auto it = cells.find(ref);
  if (it == cells.end()) return std::nullopt;
  return it->second;
}

int Sheet::lastRow() const {
  int last = 0;
  // Looks at each cell, because the map is sorted as text and puts "A10" before "A2".
  for (const auto& [ref, cell] : cells) last = std::max(last, rowOf(ref));
  return last;
}

std::optional<Sheet> readSheet(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const auto members = unzip(file.readAll());
  const auto sheetXml = members.find(QStringLiteral("xl/worksheets/sheet1.xml"));
  if (sheetXml == members.end()) return std::nullopt;
  const auto stringsXml = members.find(QStringLiteral("xl/sharedStrings.xml"));
  const std::vector<QString> strings =
      stringsXml == members.end() ? std::vector<QString>{} : sharedStrings(stringsXml->second);

  Sheet sheet;
  QXmlStreamReader r(sheetXml->second);
  QString ref;
  bool isText = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("c")) {
      // The reference and kind are remembered until the cell's v element arrives. A cell without a
      // value never gets there and is left out.
      ref = r.attributes().value(QLatin1String("r")).toString();
      isText = r.attributes().value(QLatin1String("t")) == QLatin1String("s");
    } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
      const QString v = r.readElementText();
      if (isText) {
        const std::size_t index = v.toUInt();
        if (index >= strings.size()) return std::nullopt;
        sheet.cells[ref] = Cell{true, strings[index]};
      } else {
        sheet.cells[ref] = Cell{false, v};
      }
    }
  }
  // A parse error also ends the loop, so without this check a half-read sheet would pass as
  // complete.
  if (r.hasError()) return std::nullopt;
  return sheet;
}

}  // namespace output_test
