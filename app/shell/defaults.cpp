// The tables the start-up fills with their defaults, the record rule and the
// demonstration pattern.

#include "forms/text.h"
#include "shell/shell.h"

#include <array>

namespace {

using forms::Str;

// Display formats of GroupTable.
enum Base : std::int32_t { Hex = 0, Dec = 1, Asc = 2, Bin = 3, User0 = 4, User1 = 5, User2 = 6, User3 = 7 };

// fillGroups turns one row into a group's name, display format, top bit and 32 channel numbers.
// Bit b of the group shows channel firstChannel + b, so {"B2_Hex 31-16", Hex, 16, 48} covers
// channels 48 to 63.
struct GroupDefault {
  const char* name;  // nullptr: "Group" and the group number
  std::int32_t base;
  // Width from 1 to 32, because each group has 32 channel slots and its top bit is stored as bits
  // - 1.
  std::int32_t bits;
  std::int32_t firstChannel;
};

// Fills the rows behind the named ones, from row 24 with two boards and from row 20 with one.
constexpr GroupDefault Generic{nullptr, Hex, 32, 0};

// Row order matters here and in OneBoardGroups: the names of rows 0 to 5 also become the first
// channel names, and fillGroupFields picks rows 10 to 17 by number. Rows 10 to 13 together cover
// all 64 channels in 16-bit halves.
constexpr std::array<GroupDefault, 30> TwoBoardGroups{{
    {"B1_Hex31-0", Hex, 32, 0},
    {"B2_Hex31-0", Hex, 32, 32},
    {"B1_Bin31-0", Bin, 32, 0},
    {"B2_Bin31-0", Bin, 32, 32},
    {"B1_Dec31-0", Dec, 32, 0},
    {"B1_ASC31-0", Asc, 32, 0},
    {"Example", User0, 32, 0},
    {"USER1", User1, 32, 0},
    {"USER2", User2, 32, 0},
    {"USER3", User3, 32, 0},
    {"B1_Hex 15-0", Hex, 16, 0},
    {"B1_Hex 31-16", Hex, 16, 16},
    {"B2_Hex 15-0", Hex, 16, 32},
    {"B2_Hex 31-16", Hex, 16, 48},
    {"B1_Bin15-0", Bin, 16, 0},
    {"B1_Bin47-32", Bin, 16, 32},
    {"B1_Dec 15-0", Dec, 16, 0},
    {"B2_Dec 15-0", Dec, 16, 32},
    {"B1_Hex 7-0", Hex, 8, 0},
    {"B2_Hex 7-0", Hex, 8, 32},
    {"B1_Bin 7-0", Bin, 8, 0},
    {"B2_Bin 7-0", Bin, 8, 32},
    {"B1_Dec 7-0", Dec, 8, 0},
    {"B2_Dec 7-0", Dec, 8, 32},
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
}};

// fillGroupFields relies on rows 8 to 11 being the four bytes of the 32 channels, lowest byte
// first.
constexpr std::array<GroupDefault, 30> OneBoardGroups{{
    {"Hex31-0", Hex, 32, 0},
    {"Dec31-0", Dec, 32, 0},
    {"ASCII 31-0", Asc, 32, 0},
    {"Binary31-0", Bin, 32, 0},
    {"Example", User0, 32, 0},
    {"USER1", User1, 32, 0},
    {"USER2", User2, 32, 0},
    {"USER3", User3, 32, 0},
    {"Hex 7-0", Hex, 8, 0},
    {"Hex 15-8", Hex, 8, 8},
    {"Hex 23-16", Hex, 8, 16},
    {"Hex 31-24", Hex, 8, 24},
    {"Hex 15-0", Hex, 16, 0},
    {"Dec 15-0", Dec, 16, 0},
    {"ASCII 15-0", Asc, 16, 0},
    {"Bin15-0", Bin, 16, 0},
    {"Hex 7-0", Hex, 8, 0},
    {"Dec 7-0", Dec, 8, 0},
    {"ASCII 7-0", Asc, 8, 0},
    {"Bin 7-0", Bin, 8, 0},
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
    Generic,
}};

// The three codes of mnemonic table 0 that name something from the start.
struct MnemonicPreset {
  // Must have 24 characters, since fillMnemonics reads it by index up to 23.
  const char* word;   // "0", "1", "X" per bit, D23 first
  const char* text;   // as Group Setup shows it
  // Padded with spaces to 8 bytes, because the copy takes exactly 8 and does not stop at a
  // terminator.
  const char* field;  // as the renderer shows it, 8 bytes
};

// The position in this array is the code number the preset gets in table 0.
constexpr std::array<MnemonicPreset, 3> Presets{{
    {"XXXXXXXXXXXXXXXXXXXXXXX0", "/read", "/READ   "},
    {"XXXXXXXXXXXXXXXXXXXXXX0X", "/WRITE", "/WRITE  "},
    {"XXXXXXXXXXXXXXXXXXXXX1XX", "RESET", "RESET   "},
}};

constexpr int MnemonicTables = 4;
constexpr int MnemonicCodes = 256;
constexpr int MnemonicBits = 24;
// Stored in every bit of a code that has no preset. It differs from the 0 that an "X" bit of a
// preset gets.
constexpr std::uint8_t NeverMatches = 255;

void fillGroups(ProgramState& s, const std::array<GroupDefault, 30>& groups) {
  for (int g = 0; g < 30; ++g) {
    const GroupDefault& d = groups[g];
    s.StateName(g) = d.name ? QString::fromLatin1(d.name) : QStringLiteral("Group") + Str(g);
    s.StateBase(g) = d.base;
    // The top bit counts from 0, so a 32-bit group gets 31 and an 8-bit group 7.
    s.StateMsb(g) = d.bits - 1;
    // Bits above the group's width keep the channel of their own number.
    for (int b = 0; b < 32; ++b) s.StateCh(b, g) = b < d.bits ? d.firstChannel + b : b;
  }
  s.StateCur(0) = 0;
}

// Runs after fillGroups, whose StateName values it copies. In every view names 0 to 5 are the
// first six groups, 6 to 37 the first 32 channels and 38 to 69 the next 32.
void fillChannelNames(ProgramState& s, bool twoBoards) {
  for (int v = 0; v < 10; ++v) {
    for (int r = 0; r < 6; ++r) s.ChName(v, r) = s.StateName(r);
    for (int k = 0; k < 32; ++k) {
      s.ChName(v, 6 + k) = (twoBoards ? QStringLiteral("B1 Ch") : QStringLiteral("Chan D")) + Str(k);
      s.ChName(v, 38 + k) = QStringLiteral("B2 Ch") + Str(k);
    }
  }
  if (twoBoards) {
    // The list holds channels only, so it skips the six group names: entry 0 is name 6 and entry
    // 63 is name 69, the last one filled above.
    for (int i = 0; i < 64; ++i) s.ChNameList(i) = s.ChName(0, i + 6);
  } else {
    for (int i = 0; i < 160; ++i) s.ChNameList(i) = QStringLiteral("Chan D") + Str(i);
  }
}

// The bus fields of the trigger group editor and of the search start on the
// first 16-bit groups (two boards) or the first 8-bit groups (one board).
void fillGroupFields(ProgramState& s, bool twoBoards) {
  // Two boards use groups 10 to 17 and one board groups 8 to 11; fields beyond that count are left
  // untouched.
  const int fields = twoBoards ? 8 : 4;
  const int firstGroup = twoBoards ? 10 : 8;
  for (int w = 0; w < 512; ++w) {
    for (int k = 0; k < fields; ++k) s.GroupSel(k, w) = static_cast<std::uint8_t>(firstGroup + k);
  }
  // The search has four fields in either case, which is enough for all channels: 4 x 16 bits with
  // two boards, 4 x 8 bits with one.
  for (int k = 0; k < 4; ++k) {
    s.SearchGroup(k) = static_cast<std::uint8_t>(firstGroup + k);
    s.SearchGroupText(k) = QStringLiteral("XX");
  }
  s.SearchWord(0) = s.SearchWord(1) = QString(32, QLatin1Char('X'));
  s.SearchRadix(0) = 0;
}

// Blanks all codes of all tables first and then lays the presets over table 0; the other way round
// the presets would be lost.
void fillMnemonics(ProgramState& s) {
  for (int t = 0; t < MnemonicTables; ++t) {
    for (int c = 0; c < MnemonicCodes; ++c) {
      s.UserWord(c, t) = QString(MnemonicBits, QLatin1Char('X'));
      s.UserMnemonic(c, t).clear();
      for (int l = 0; l < MnemonicBits; ++l) s.UserWordBits(l, c, t) = NeverMatches;
    }
  }
  s.UserMnemonicText.fill(' ');
  for (int c = 0; c < static_cast<int>(Presets.size()); ++c) {
    const MnemonicPreset& p = Presets[c];
    s.UserWord(c, 0) = QString::fromLatin1(p.word);
    s.UserMnemonic(c, 0) = QString::fromLatin1(p.text);
    for (int l = 0; l < MnemonicBits; ++l) {
      // The word is written with D23 at the left but the bits are stored from D0, so the index
      // runs backwards: the final "0" of the "/read" word lands in bit 0.
      const char bit = p.word[MnemonicBits - 1 - l];
      // 48 and 49 are the character codes of '0' and '1'; an "X" becomes 0.
      s.UserWordBits(l, c, 0) = bit == '0' ? 48 : bit == '1' ? 49 : 0;
    }
    // Code c owns bytes 8c to 8c + 7, so "RESET   ", code 2, fills bytes 16 to 23.
    for (int i = 0; i < 8; ++i) s.UserMnemonicText(c * 8 + i) = static_cast<std::uint8_t>(p.field[i]);
  }
}

}  // namespace

// Sets the defaults that do not depend on the number of boards; FillBoardDefaults sets those that
// do.
void FillFixedTables(ProgramState& s) {
  static constexpr std::array<std::uint8_t, 28> RateCodes{0,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 14, 16, 18,
                                                          20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
  for (int i = 0; i < static_cast<int>(RateCodes.size()); ++i) s.RateMap(i) = RateCodes[i];

  static constexpr std::array<const char*, 8> SerialFields{"7bit Add",       "2 bit r/w+ack",  "8 bit Commend",
                                                           "1 bit ack",      "MSB 8 bit Data", "1 bit ack",
                                                           "LSB 8 bit Data", "1 bit ack"};
  for (int k = 0; k < static_cast<int>(SerialFields.size()); ++k)
    s.SerialFieldName(k) = QString::fromLatin1(SerialFields[k]);
  for (int k = 0; k < 512; ++k) {
    s.trigserialtext(k).clear();
    s.trigserialbit(k) = 7;
  }
  s.trigpulseno = 100;
  s.SerialRadix = 1;
  s.SerialMsbFirst = 0;
  s.trigserialword = 0;
  s.trigserialmode = 0;
  s.pserialTrigrate = 1;
  s.pmodeTrigrate = 0;

  // Every level waits for no word, once, as an "Event" on entering; level 0
  // uses word 0.
  for (int n = 0; n <= 512; ++n) {
    s.TrigMode(n) = 0;
    s.TrigEdge(n) = 0;
    s.TrigNumber(n) = 1;
    s.TrigRate(n) = 5;
    s.trigseq(n) = 0;
    s.TrigIf(n) = 0;
  }
  // This loop ends at 511, one entry before the level tables above, which run to 512.
  for (int n = 0; n < 512; ++n) s.TrigAndOr(n) = 0;
  // Has to follow the loop, which sets every trigseq entry to 0.
  s.trigseq(0) = 1;
  s.Triglevelcount = 0;
  s.SelWord = 0;
  for (int e = 0; e < 512 * 8 * 5; ++e) s.TrigWord(e) = QStringLiteral("XXXXXXXX");

  s.AutoSaveNo = 0;
  s.EditView = 0;
  s.EditCh = 0;

  // Each view starts with the six first groups, then the channels in order.
  static constexpr std::array<std::int32_t, 16> StateColumns{1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 16, 17, 12, 13, 14, 15};
  for (int v = 0; v < 10; ++v) {
    for (int r = 0; r < 160; ++r) {
      // Entries from 30 on stand for channels, behind the 30 groups: row 6 gets 30 and the last
      // row, 159, gets 183, which still fits in a byte.
      s.ChOrder(r, v) = static_cast<std::uint8_t>(r < 6 ? r : 30 + (r - 6));
      s.TrackHeight(v, r) = r < 6 ? 2 : 0;
      s.ChDisplay(v, r) = 0;
    }
    for (int c = 0; c < static_cast<int>(StateColumns.size()); ++c) s.StateColGroup(v, c) = StateColumns[c];
    for (int c = 0; c < 30; ++c) s.StateColDisplay(v, c) = c < 12 ? 0 : 1;
  }
}

// Reads the board count once, so that all tables agree on it. The board entries in the state must
// be settled before the call, and groups must be filled before channel names.
void FillBoardDefaults(ProgramState& s) {
  const bool twoBoards = hasTwoBoards(s);
  fillGroups(s, twoBoards ? TwoBoardGroups : OneBoardGroups);
  fillChannelNames(s, twoBoards);
  fillGroupFields(s, twoBoards);
  fillMnemonics(s);
}

// Gives 1, 3 or 9 records by total memory, then steps down once if too little of it is free. With
// 1024 MB at load 70, 307.2 MB are free, so 9 becomes 3. An unknown memory size, 0 bytes at load
// 100, gives 1.
std::int32_t RecordRule(const MemoryStatus& memory) {
  const double megabytes = memory.totalBytes / 1048576.0;
  std::int32_t maxRec = 1;
  if (megabytes > 200) maxRec = 3;
  if (megabytes > 500) maxRec = 9;
  const double free = megabytes / 100 * (100.0 - memory.loadPercent);
  // Tested before the step from 9 to 3, so a large machine drops to 3 at the lowest, however
  // little is free.
  if (free < 64 && maxRec == 3) maxRec = 1;
  if (free < 400 && maxRec == 9) maxRec = 3;
  return maxRec;
}

// Writes record 0 only. Blocks take the values 40 to 104, and plane p starts 50 * p samples in,
// leaving the samples before that as they were. The last index written is 64 * 64 + 64 + 50 * 15 =
// 4910, so a plane must hold at least 4911 samples.
void WriteDemoPattern(ProgramState& s) {
  // 65 overlapping blocks of 65 samples: the later block wins the shared sample.
  std::uint8_t value = 40;
  for (int block = 0; block <= 64; ++block, ++value) {
    for (int p = 0; p < 16; ++p) {
      std::uint8_t* plane = s.CapBuf.plane(p, 0);
      // k reaches 64, the first sample of the next block: in plane 0, sample 64 is written as 40
      // and then as 41.
      for (int k = 0; k <= 64; ++k) plane[64 * block + k + 50 * p] = value;
    }
  }
}
