#pragma once
// Readable values in GoogleTest messages and test names.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {
// Cases of a parameterised test (in a test file's own unnamed namespace) print
// as their name. Without a printer GoogleTest prints a case's bytes, padding
// included, and names the test after them.
template <class Case>
  requires requires(const Case& c, std::ostream& os) { os << c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}
}  // namespace
