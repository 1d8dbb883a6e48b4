/*
 * Keeps one process-wide set of functions for the program folder, the memory status and the ending
 * of the process. Callers reach it through host(), while a HostScope changes parts of it and later
 * restores the whole set it found, so nested scopes must close in reverse order. The real memory
 * status is read afresh from /proc/meminfo on each call.
 */
#include "shell/host.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// A "Name:   1234 kB" line of /proc/meminfo, in bytes.
std::optional<std::uint64_t> memInfoBytes(const QString& text, const QString& name) {
  // The multiline anchor ties the name to the start of a line, so it cannot match inside a longer
  // name.
  const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(name), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(text);
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  const std::uint64_t kb = m.captured(1).toULongLong(&ok);
  if (!ok) return std::nullopt;
  return kb * 1024;
}

MemoryStatus realMemoryStatus() {
  QFile file(QStringLiteral("/proc/meminfo"));
  // An unreadable file counts as an empty text, which gives 0 bytes at load 100.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return parseMemInfo({});
  return parseMemInfo(QString::fromLatin1(file.readAll()));
}

void realEnd(int code) {
  std::fflush(nullptr);
  // No destructors and no window events: the program ends here and now.
  std::_Exit(code);
}

Host& current() {
  static Host host{[] { return QCoreApplication::applicationDirPath(); }, realMemoryStatus, realEnd};
  return host;
}

}  // namespace

MemoryStatus parseMemInfo(const QString& text) {
  const std::optional<std::uint64_t> total = memInfoBytes(text, QStringLiteral("MemTotal"));
  if (!total || *total == 0) return {0, 100};
  std::optional<std::uint64_t> available = memInfoBytes(text, QStringLiteral("MemAvailable"));
  if (!available) available = memInfoBytes(text, QStringLiteral("MemFree"));
  // Capped at the total, so that the unsigned subtraction below cannot wrap.
  const std::uint64_t free = std::min(available.value_or(0), *total);
  const std::uint64_t used = *total - free;
  MemoryStatus status;
  status.totalBytes =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(*total, std::numeric_limits<std::uint32_t>::max()));
  // Adding half the total rounds to the nearest percent: 335 used of 1000 gives 34000 / 1000 = 34.
  status.loadPercent = static_cast<std::uint32_t>((used * 100 + *total / 2) / *total);
  return status;
}

const Host& host() { return current(); }

HostScope::HostScope(Host replacement) : previous_(current()) {
  Host& h = current();
  if (replacement.programFolder) h.programFolder = std::move(replacement.programFolder);
  if (replacement.memoryStatus) h.memoryStatus = std::move(replacement.memoryStatus);
  if (replacement.endProgram) h.endProgram = std::move(replacement.endProgram);
}

HostScope::~HostScope() { current() = std::move(previous_); }

void EndProgram(int code) {
  host().endProgram(code);
  std::_Exit(code);  // only a replacement that broke its promise gets here
}
