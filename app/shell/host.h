#pragma once
// What the program takes from the machine and the process it runs in: the
// folder the program is in, the memory status, and the way the program ends.
// The program uses the real ones; a test puts its own in place with
// HostScope, so a start-up runs in a folder and on a memory size of its
// choosing and an ending is observed instead of ending the test run.

#include <QString>

#include <cstdint>
#include <functional>

// The memory status as the start-up reads it: the physical memory, and the
// share of it in use.
struct MemoryStatus {
  std::uint32_t totalBytes = 0;   // saturated at 0xFFFFFFFF: more than 4 GiB reads as 4 GiB - 1
  std::uint32_t loadPercent = 0;  // 0 to 100
};

// The status from the text of /proc/meminfo: MemTotal, and MemAvailable (or
// MemFree where the system does not report it) for the share in use, rounded
// to a whole percent. A text without MemTotal gives 0 bytes at load 100.
MemoryStatus parseMemInfo(const QString& text);

struct Host {
  // Where the program is.
  std::function<QString()> programFolder;
  std::function<MemoryStatus()> memoryStatus;
  // Ends the process with `code` at once, without running any more window
  // events. A test's replacement must not return (it throws).
  std::function<void(int code)> endProgram;
};

// The host in force: the real machine unless a HostScope is open.
const Host& host();

// Puts the parts of `replacement` that are set in place of the ones in force
// while it is open; scopes nest.
class HostScope {
 public:
  explicit HostScope(Host replacement);
  ~HostScope();
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

 private:
  Host previous_;
};

// host().endProgram(code); never returns.
[[noreturn]] void EndProgram(int code);
