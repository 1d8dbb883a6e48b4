#pragma once
// What the trigger window does to the trigger tables, without its widgets:
// the count rule of the level rows, the number readers of the bus and serial
// fields, the group editor's word conversion, the serial trigger generator,
// the level limit of boards with 8 or 2 levels and "Clear trigger". All of
// them work on the shared state (state/program_state.h); the window shows
// the results.

#include "state/program_state.h"

#include <QString>

#include <cstdint>
#include <optional>

// Levels and words 0 to 511 are the sequencer's.
inline constexpr int TriggerLevels = 512;
inline constexpr int TriggerWords = 512;
// The largest count a level holds.
inline constexpr std::int32_t MaxTriggerCount = 1048576;
// The serial fields the generator reads.
inline constexpr int SerialFields = 128;

// ---- Numbers from texts -------------------------------------------------------

// A count kept in range: rounded halves to even, then limited to 1 to
// 1048576 (a count of 0 or below waits once).
std::int32_t LimitedCount(double value);

// The count of a level row's count box: the leading-number rule, 1048576 or
// more gives 1048576, anything that rounds below 1 gives 1.
std::int32_t TriggerCount(const QString& text);

// A bus or serial field in hexadecimal: blanks, tabs and line feeds are
// skipped wherever they stand, then hexadecimal digits (either case) are read
// up to the first other character. The field has a value when the text is a
// number as a whole or the digits read are not 0; a value beyond 32 bits has
// none. The value is the field's 32 bits.
std::optional<std::uint32_t> HexFieldValue(const QString& text);

// A bus or serial field in decimal: only a text that is a number as a whole
// (blanks around it allowed) has a value, rounded halves to even; one that
// does not fit a signed 32-bit number has none, unless `unsignedToo` lets
// 2147483648 to 4294967295 through as their own bits (the search dialog's
// group fields). Negative values give their two's complement bits.
std::optional<std::uint32_t> DecimalFieldValue(const QString& text, bool unsignedToo = false);

// ---- Words ----------------------------------------------------------------------

// Sets channel `channel` (0 to 63) of trigger word `word` to "1" or "0"; a
// byte text shorter than eight characters is filled up with "X" first.
void SetWordChannel(ProgramState& s, int word, int channel, bool one);

// Converts word WorkWord from its bus fields (GroupSel, GroupText,
// GroupRadix): each field with a value writes "1" and "0" onto the channels
// of its group, fields 0 to 3 in order. The caller sets the word's bytes to
// "X" first. A word outside 0 to 511, a radix other than 0 and 1 or a group
// outside 0 to 29 converts nothing.
void Group2Word(ProgramState& s);

// ---- Levels ----------------------------------------------------------------------

// The level limit of boards with fewer than 512 levels (TrigLevelOpt 1: 8
// levels, 2: 2 levels): every level above them loses its word and its else
// choice. Returns the message to show when a level was cut, nothing when the
// board has 512 levels or no level needed it.
std::optional<QString> CutUnsupportedLevels(ProgramState& s);

// "Clear trigger" on the tables: serial mode 0; bytes 0 to 3 of every word
// "XXXXXXXX" (bytes 4 to 7 kept); every level an "Event" on entering, no
// word, count 1, no else choice, level 0 on word 0 (delay units and AND/OR
// kept); serial fields 0 to 127 empty with 8 bits; first field and start
// level 0.
void ClearTriggerTables(ProgramState& s);

// ---- The serial trigger generator ---------------------------------------------

// What one generation did.
struct SerialOutcome {
  // False: the sequence needs levels or words beyond 511 (or a start level
  // outside them), and nothing was changed; `message` says why.
  bool written = false;
  QString message;
  // The highest level and word the sequence uses (-1 for none).
  std::int32_t highestLevel = -1;
  std::int32_t highestWord = -1;
  // The width was below 50 with the unit "1ns" and is 50 now.
  bool widthRaised = false;
  // Mode 1 with ">" or "<": the texts of fields 1 to 127 were emptied.
  bool textsEmptied = false;
};

// The generator of the serial panel's "Go": turns serial fields 0 to 127
// (trigserialtext, trigserialbit, SerialRadix, SerialMsbFirst) into trigger
// words and levels from the start level triggroupword onward, by the mode
// trigserialmode; `unit` is the pulse-width unit chosen in the panel (0 "1ns",
// 1 "1us", 2 "1ms", 3 "1s") for mode 1. Writes WorkWord, SerialDontCare and,
// on the cases SerialOutcome names, trigpulseno and trigserialtext; every
// count it stores lies in 1 to 1048576. It first works out the highest level
// and word it will use and writes nothing at all when either passes 511.
SerialOutcome GenerateSerialTrigger(ProgramState& s, int unit);
