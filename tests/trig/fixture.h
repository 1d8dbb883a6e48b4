#pragma once
// Helpers of the trigger tests: the start-up tables without a started
// program, and the texts of a trigger word.

#include "shell/shell.h"
#include "state/program_state.h"
#include "support/printers.h"

#include <QString>
#include <QStringList>

namespace o7090::test {

// A fresh shared state with the tables the start-up fills: every level an
// "Event" on no word (level 0 on word 0), every word all "X", 8-bit fields.
class TriggerTables {
 public:
  TriggerTables() { FillFixedTables(s); }
  StateScope scope;
  ProgramState& s = scope.get();
};

// Bytes `from` down to 0 of word w, the highest first, joined by "|".
inline QString wordBytes(const ProgramState& s, int w, int from = 3) {
  QStringList bytes;
  for (int j = from; j >= 0; --j) bytes << s.TrigWord(w * 8 + j);
  return bytes.join(QLatin1Char('|'));
}

}  // namespace o7090::test
