// The serial trigger generator on the trigger tables: the words and levels of
// each mode from worked field lists, the pulse width as delay counts, and
// the refusal of a sequence that needs levels or words beyond 511.

#include "fixture.h"

#include "setup/trig_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace o7090::test;

// Minus one because expectLevels adds one: trigseq stores the word number plus 1, which leaves 0
// for no word.
constexpr int NoWord = -1;
constexpr int Event = 0;
constexpr int Delay = 1;

struct Level {
  int n;
  int word;  // NoWord: trigseq 0
  int kind;
  int edge;
  int count;
  int elseGo;
  int rate = -1;  // -1: not checked
};

class Generator : public ::testing::Test {
 protected:
  // Fields 0, 1, ... get these texts and bit counts; the others stay empty.
  void fields(std::initializer_list<std::pair<const char*, int>> list) {
    // Fields beyond the list are not cleared, so a second call in one test must name the ones it
    // wants emptied.
    int k = 0;
    for (const auto& [text, bits] : list) {
      s.trigserialtext(k) = text;
      // The table holds the bit count less one: 8 bits are stored as 7.
      s.trigserialbit(k) = static_cast<std::uint8_t>(bits - 1);
      ++k;
    }
  }
  SerialOutcome go(int mode, int start, int unit = 1) {
    s.trigserialmode = static_cast<std::uint8_t>(mode);
    s.triggroupword = start;
    return GenerateSerialTrigger(s, unit);
  }
  void expectLevels(std::initializer_list<Level> levels) {
    for (const Level& l : levels) {
      SCOPED_TRACE(l.n);
      EXPECT_EQ(s.trigseq(l.n), l.word + 1);
      EXPECT_EQ(s.TrigMode(l.n), l.kind);
      EXPECT_EQ(s.TrigEdge(l.n), l.edge);
      EXPECT_EQ(s.TrigNumber(l.n), l.count);
      EXPECT_EQ(s.TrigIf(l.n), l.elseGo);
      if (l.rate >= 0) {
        EXPECT_EQ(s.TrigRate(l.n), l.rate);
      }
    }
  }
  // A level the sequence must not touch: marked before, still marked after.
  void mark(int n) { s.trigseq(n) = 77; }
  // The mark 77 would mean word 76, which no marked sequence here uses, so a level that was
  // written cannot look untouched.
  void expectMarked(int n) { EXPECT_EQ(s.trigseq(n), 77) << "level " << n; }

  TriggerTables tables;
  ProgramState& s = tables.s;
};

TEST_F(Generator, ParallelFieldsFollowEachOtherInConsecutiveWords) {
  // An empty field between two used ones leaves no word of its own.
  fields({{"12", 8}, {"", 8}, {"34", 8}});
  // Word 2 lies just past the two used fields, and its old ones must come back as X. Byte 4 of
  // word 0, set next, must keep its text instead.
  s.TrigWord(2 * 8) = "11111111";
  s.TrigWord(0 * 8 + 4) = "1111XXXX";
  mark(2);
  const SerialOutcome outcome = go(0, 0);
  ASSERT_TRUE(outcome.written);
  EXPECT_EQ(wordBytes(s, 0), "XXXXXXXX|XXXXXXXX|XXXXXXXX|00010010");
  EXPECT_EQ(wordBytes(s, 1), "XXXXXXXX|XXXXXXXX|XXXXXXXX|00110100");
  EXPECT_EQ(wordBytes(s, 2), "XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX");
  EXPECT_EQ(s.TrigWord(4), "1111XXXX") << "bytes 4 to 7 keep their texts";
  expectLevels({{0, 0, Event, 1, 1, 0}, {1, 1, Event, 0, 1, 1}});
  expectMarked(2);
  EXPECT_EQ(std::vector<int>({s.SerialDontCare(0), s.SerialDontCare(1), s.SerialDontCare(2), s.SerialDontCare(3)}),
            std::vector<int>({0, 1, 0, 1}));
  EXPECT_EQ(s.WorkWord, 0);

  // One field sets its word and no level; 32 bits reach channel 31.
  fields({{"80000000", 32}, {"", 8}, {"", 8}});
  // The first generation wrote level 0, so it is marked anew. The single field at start 40 must
  // leave both level 0 and level 40 alone.
  mark(0);
  ASSERT_TRUE(go(0, 40).written);
  EXPECT_EQ(wordBytes(s, 40), "10000000|00000000|00000000|00000000");
  EXPECT_EQ(s.trigseq(40), 0);
  expectMarked(0);
}

// The fields go to words 0 and 1 and the clock to channel 31 of word 2. Each field takes a clock
// level and then a data level, so two fields fill levels 0 to 3. Modes 2 and 3 differ in the edge
// of the clock levels.
TEST_F(Generator, ClockedParallelFieldsWaitForTheClockWordAfterThem) {
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    fields({{"12", 8}, {"34", 8}});
    s.TrigWord(2 * 8 + 4) = "0000XXXX";
    mark(4);
    ASSERT_TRUE(go(mode, 0).written);
    EXPECT_EQ(wordBytes(s, 0), "XXXXXXXX|XXXXXXXX|XXXXXXXX|00010010");
    EXPECT_EQ(wordBytes(s, 1), "XXXXXXXX|XXXXXXXX|XXXXXXXX|00110100");
    EXPECT_EQ(wordBytes(s, 2, 4), "0000XXXX|1XXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX");
    const int clockEdge = mode == 2 ? 0 : 1;
    expectLevels({{0, 2, Event, clockEdge, 1, 0},
                  {1, 0, Event, 0, 1, 1},
                  {2, 2, Event, clockEdge, 1, 0},
                  {3, 1, Event, 0, 1, 1}});
    expectMarked(4);
  }
}

// Word 10 tests the data on channel 0, word 11 the clock on channel 1. Text 6 in three bits is
// 110: lowest bit first gives the data edges 1, 0, 0, highest first 0, 0, 1. Text 5 reads the same
// both ways, so only 6 shows the bit order.
TEST_F(Generator, SerialBitsOnClockEdgesByBitOrder) {
  static const struct {
    int mode;
    std::uint8_t msbFirst;
    const char* text;
    int clockEdge;
    std::array<int, 3> dataEdges;  // 0 Match for a 1 bit, 1 No Match for a 0 bit
  } cases[] = {
      {4, 0, "5", 0, {0, 1, 0}}, {4, 1, "5", 0, {0, 1, 0}}, {4, 0, "6", 0, {1, 0, 0}},
      {4, 1, "6", 0, {0, 0, 1}}, {5, 0, "5", 1, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " msb " << int(c.msbFirst) << " text " << c.text);
    TriggerTables fresh;
    ProgramState& t = fresh.s;
    t.trigserialtext(0) = c.text;
    t.trigserialbit(0) = 2;
    t.SerialMsbFirst = c.msbFirst;
    t.trigserialmode = static_cast<std::uint8_t>(c.mode);
    t.triggroupword = 10;
    // Three bits take levels 10 to 15, so 16 is the first one outside.
    t.trigseq(16) = 77;
    ASSERT_TRUE(GenerateSerialTrigger(t, 1).written);
    EXPECT_EQ(wordBytes(t, 10, 7), "XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXX1");
    EXPECT_EQ(wordBytes(t, 11, 7), "XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXX1X");
    for (int j = 0; j < 3; ++j) {
      const int clock = 10 + 2 * j;
      EXPECT_EQ(t.trigseq(clock), 12);
      EXPECT_EQ(t.TrigEdge(clock), c.clockEdge);
      EXPECT_EQ(t.TrigIf(clock), 0);
      EXPECT_EQ(t.trigseq(clock + 1), 11);
      EXPECT_EQ(t.TrigEdge(clock + 1), c.dataEdges[j]);
      EXPECT_EQ(t.TrigIf(clock + 1), 1);
      EXPECT_EQ(t.TrigNumber(clock + 1), 1);
    }
    EXPECT_EQ(t.trigseq(16), 77);
  }
}

// Two levels catch the start condition, then each bit takes a clock level and a data level. The
// fields hold 7 + 2 + 8 + 1 + 8 + 1 + 8 + 1 = 36 bits, so 2 + 72 = 74 levels run from S to S + 73.
// Bit i, from 0, has its data level at S + 3 + 2i.
TEST_F(Generator, I2cTransferAfterTheStartCondition) {
  constexpr int S = 3;
  // The preset: address, r/w + ack, command, ack, two data bytes with acks;
  // most significant bit first.
  fields({{"50", 7}, {"1", 2}, {"A5", 8}, {"0", 1}, {"12", 8}, {"0", 1}, {"34", 8}, {"1", 1}});
  s.SerialMsbFirst = 1;
  mark(S + 74);
  SerialOutcome outcome = go(6, S);
  ASSERT_TRUE(outcome.written);
  EXPECT_EQ(outcome.highestLevel, S + 73);
  const QStringList busStates{"XXXXXX11", "XXXXXX10", "XXXXXXX1", "XXXXXX1X"};
  for (int w = 0; w < 4; ++w) EXPECT_EQ(s.TrigWord((S + w) * 8), busStates[w]);
  expectLevels({{S, S, Event, 1, 1, 0},
                {S + 1, S + 1, Event, 0, 1, 1},
                {S + 2, S + 3, Event, 0, 1, 0},
                {S + 3, S + 2, Event, 0, 1, 1},     // address 1010000: first bit 1
                {S + 5, S + 2, Event, 1, 1, 1},     // then 0
                {S + 73, S + 2, Event, 0, 1, 1}});  // the last ack, 1
  expectMarked(S + 74);

  // Empty acknowledge fields cost no levels: the data byte's first bit
  // follows the command's last at once.
  for (const int k : {3, 5, 7}) s.trigserialtext(k).clear();
  // Three bits fewer save six levels: 73 - 6 = 67.
  outcome = go(6, S);
  EXPECT_EQ(outcome.highestLevel, S + 67);
  EXPECT_EQ(s.SerialDontCare(3), 1);
  // The 17 bits before the data byte make 17 the index of its first bit, so its level is S + 37,
  // two after the command's last bit.
  const int firstDataBit = 7 + 2 + 8;
  EXPECT_EQ(s.TrigEdge(S + 3 + 2 * firstDataBit), 1) << "0x12 starts with a 0 bit";
  EXPECT_EQ(s.TrigEdge(S + 3 + 2 * (firstDataBit - 1)), 0) << "0xA5 ends with a 1 bit";
}

// Three fields give three event levels with two delays between them. One width is 100 * 100 =
// 10000 counts and each delay loses 4, which gives 14996 and then 9996. Both starts are tried
// because the first level's elseGo is 0 at level 0 but 1 at level 20.
TEST_F(Generator, TimedFieldsAlternateWithDelaysOfTheirWidth) {
  for (const int S : {0, 20}) {
    SCOPED_TRACE(S);
    fields({{"1", 1}, {"0", 1}, {"1", 1}});
    s.pmodeTrigrate = 0;
    s.trigpulseno = 100;
    mark(S + 5);
    ASSERT_TRUE(go(1, S, 1).written);
    // Level S + 1 waits one and a half widths, the later delays one width.
    expectLevels({{S, S, Event, 0, 1, S == 0 ? 0 : 1},
                  {S + 1, S, Delay, 0, 100 * 100 + 50 * 100 - 4, 0, 0},
                  {S + 2, S + 1, Event, 0, 1, 1},
                  {S + 3, S + 1, Delay, 0, 100 * 100 - 4, 0, 0},
                  {S + 4, S + 2, Event, 0, 1, 1}});
    expectMarked(S + 5);
  }
}

// All three levels use word 5: an event, a delay of 10000 - 3 = 9997 counts, and an event whose
// edge tells the two comparisons apart. The generation empties the later fields, so each turn of
// the loop fills them again.
TEST_F(Generator, PulseLongerOrShorterThanTheWidthUsesTheFirstFieldOnly) {
  for (const int compare : {1, 2}) {
    SCOPED_TRACE(compare);
    fields({{"1", 1}, {"1", 1}, {"0", 1}});
    s.pmodeTrigrate = static_cast<std::uint8_t>(compare);
    mark(8);
    const SerialOutcome outcome = go(1, 5, 1);
    ASSERT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.textsEmptied);
    expectLevels({{5, 5, Event, 0, 1, 0},
                  {6, 5, Delay, 0, 100 * 100 - 3, 0, 0},
                  {7, 5, Event, compare == 1 ? 0 : 1, 1, 1}});
    expectMarked(8);
    EXPECT_EQ(s.trigserialtext(0), "1");
    for (int k = 1; k < 128; ++k) ASSERT_TRUE(s.trigserialtext(k).isEmpty()) << k;
  }
}

TEST_F(Generator, WidthToDelayUnitAndCountWithinTheCountRange) {
  static const struct {
    int unit;
    double width;
    bool raised;
    int rate;
    int count;  // of the delay level: one width less 3
  } cases[] = {
      {0, 20, true, 0, 2},          // raised to 50 in "1ns"
      {0, 55, false, 0, 2},         // 2.5 rounds to the even 2
      {0, 65, false, 0, 4},         // 3.5 rounds to 4
      {1, 20, false, 0, 1997},      // no floor in the other units
      {2, 3, false, 6, 2997},       //
      {3, 5000, false, 15, 1048576},  // limited to the largest count
      {1, -7, false, 0, 1},         // a count below 1 waits once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " width " << c.width);
    fields({{"1", 1}});
    s.pmodeTrigrate = 1;
    s.trigpulseno = c.width;
    const SerialOutcome outcome = go(1, 0, c.unit);
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.widthRaised, c.raised);
    // Only a raised width is written back; one whose count was limited keeps the value it was
    // given.
    EXPECT_EQ(s.trigpulseno, c.raised ? 50 : c.width);
    EXPECT_EQ(s.TrigRate(1), c.rate);
    EXPECT_EQ(s.TrigNumber(1), c.count);
  }
}

// Every element of the tables a generation may write.
struct Snapshot {
  // Holds copies, so a later generation cannot change them. Levels run to 522 and fields to 521,
  // past the limit of 511, to catch writes beyond it. The width is included because a refused
  // generation must not raise it.
  explicit Snapshot(const ProgramState& s) {
    for (int n = 0; n <= 522; ++n)
      levels.push_back({s.trigseq(n), s.TrigMode(n), s.TrigEdge(n), s.TrigNumber(n), s.TrigRate(n), s.TrigIf(n)});
    for (std::size_t e = 0; e < s.TrigWord.size(); ++e) words.push_back(s.TrigWord(e));
    for (int k = 0; k <= 521; ++k) fields.push_back({s.trigserialtext(k), QString::number(s.SerialDontCare(k))});
    width = s.trigpulseno;
    workWord = s.WorkWord;
  }
  bool operator==(const Snapshot&) const = default;
  std::vector<std::array<std::int32_t, 6>> levels;
  std::vector<QString> words;
  std::vector<std::pair<QString, QString>> fields;
  double width;
  std::int32_t workWord;
};

// Twenty parallel fields from 500 are reported as level 500 + 2 * 20 - 3 = 537. Bus states need
// words up to start + 3, so start 508 fits and 509 fails by its word alone, even with no fields.
// 128 fields of 8 bits take 2048 levels, 0 to 2047. A pulse comparison takes three levels: 509 to
// 511 fits, 510 to 512 does not.
TEST_F(Generator, SequenceBeyondLevelOrWord511IsNotWrittenAtAll) {
  static const struct {
    const char* name;
    int mode;
    int compare;
    int start;
    int fieldCount;
    int bits;
    bool written;
    int highestLevel;
    int highestWord;
  } cases[] = {
      {"parallel fields from level 500", 0, 0, 500, 20, 1, false, 537, 520},
      {"bus states up to word 511", 6, 0, 508, 0, 8, true, 509, 511},
      {"bus states past word 511", 6, 0, 509, 0, 8, false, 510, 512},
      {"thousands of serial bits", 4, 0, 0, 128, 8, false, 2047, 1016},
      {"pulse comparison up to level 511", 1, 1, 509, 1, 1, true, 511, 510},
      {"pulse comparison past level 511", 1, 2, 510, 1, 1, false, 512, 511},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerTables fresh;
    ProgramState& t = fresh.s;
    for (int k = 0; k < c.fieldCount; ++k) {
      t.trigserialtext(k) = "FF";
      t.trigserialbit(k) = static_cast<std::uint8_t>(c.bits - 1);
    }
    t.trigserialmode = static_cast<std::uint8_t>(c.mode);
    t.pmodeTrigrate = static_cast<std::uint8_t>(c.compare);
    t.triggroupword = c.start;
    t.trigpulseno = 20;  // would be raised in "1ns"
    const Snapshot before(t);
    const SerialOutcome outcome = GenerateSerialTrigger(t, 0);
    EXPECT_EQ(outcome.written, c.written);
    EXPECT_EQ(outcome.highestLevel, c.highestLevel);
    EXPECT_EQ(outcome.highestWord, c.highestWord);
    EXPECT_EQ(outcome.message.isEmpty(), c.written);
    if (!c.written) {
      EXPECT_TRUE(Snapshot(t) == before);
    }
  }
}

// Three fields from 510 need level 510 + 2 * 3 - 3 = 513 and word 510 + 3 = 513. A start outside
// the levels gets its own message, without those figures.
TEST_F(Generator, RefusalSaysWhatTheSequenceNeeds) {
  fields({{"1", 1}, {"1", 1}, {"1", 1}});
  EXPECT_EQ(go(0, 510).message,
            "The serial trigger from level 510 needs trigger levels up to 513 and trigger words up to 513, but the "
            "trigger has levels and words 0 to 511 only. Nothing was generated; choose a lower start level or fewer "
            "fields.");
  EXPECT_EQ(go(1, -1).message, "The start level -1 is not one of the trigger levels 0 to 511. Nothing was generated.");
}

}  // namespace
