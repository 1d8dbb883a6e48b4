// The trigger tables without the window: the count rule of the level rows,
// the readers of bus and serial field values, the group editor's word
// conversion and the level limit of boards with 8 or 2 levels.

#include "fixture.h"

#include "setup/trig_tables.h"

#include <gtest/gtest.h>

namespace {

using namespace o7090::test;

TEST(TriggerCount, ReadsTheCountBoxWithinOneToTheLargestCount) {
  static const struct {
    const char* text;
    std::int32_t count;
  } cases[] = {
      {"5", 5},           {" 7 times", 7},     {"12.5", 12},   {"13.5", 14},    {"&H10", 16},
      {"0", 1},           {"abc", 1},          {"", 1},        {"0.4", 1},      {"-5", 1},
      {"2000000", 1048576}, {"1048575.6", 1048576}, {"1e99", 1048576}, {"-3000000000", 1}, {"1048576", 1048576},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TriggerCount(c.text), c.count);
  }
}

TEST(FieldValue, HexadecimalAndDecimalTextsAndTheirLimits) {
  using Value = std::optional<std::uint32_t>;
  static const struct {
    const char* text;
    Value hex;
    Value decimal;
  } cases[] = {
      {"A5", 0xA5, std::nullopt},
      {"a5", 0xA5, std::nullopt},
      {"12", 0x12, 12},
      {"0", 0, 0},
      {"", std::nullopt, std::nullopt},
      {"G1", std::nullopt, std::nullopt},
      {"1A", 0x1A, std::nullopt},
      {"12x", 0x12, std::nullopt},
      {" 8 0\t0 0", 0x8000, std::nullopt},  // blanks inside a hexadecimal text are skipped
      {"00008000", 0x8000, 8000},
      {"80000000", 0x80000000, 80000000},
      {"FFFFFFFF", 0xFFFFFFFF, std::nullopt},
      {"100000000", std::nullopt, 100000000},  // nine hexadecimal digits do not fit
      {" 12 ", 0x12, 12},
      {"2.5", 2, 2},
      {"3.5", 3, 4},
      {"-1", 0, 0xFFFFFFFF},
      {"2147483647", std::nullopt, 0x7FFFFFFF},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", 0, 0x80000000},  // a number, but no hexadecimal digit
      {"-2147483649", 0, std::nullopt},
      {"9999999999", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexFieldValue(c.text), c.hex);
    EXPECT_EQ(DecimalFieldValue(c.text), c.decimal);
  }
}

// Word 5 with group 0 (four bits on channels 0 to 3) in bus field 0 and
// empty texts in the other fields.
class WordFromGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    s.StateMsb(0) = 3;
    for (int b = 0; b < 32; ++b) s.StateCh(b, 0) = b;
    for (int k = 0; k < 4; ++k) s.GroupSel(k, Word) = 0;
  }
  // Converts word 5 after setting its bytes to "X", as "Update Word" does.
  void convert() {
    for (int j = 0; j < 8; ++j) s.TrigWord(Word * 8 + j) = "XXXXXXXX";
    s.WorkWord = Word;
    Group2Word(s);
  }
  static constexpr int Word = 5;
  TriggerTables tables;
  ProgramState& s = tables.s;
};

TEST_F(WordFromGroups, FieldValueByRadix) {
  static const struct {
    std::uint8_t radix;
    const char* text;
    const char* byte0;
  } cases[] = {
      {0, "A", "XXXX1010"}, {1, "10", "XXXX1010"},         {1, "1A", "XXXXXXXX"}, {0, "1A", "XXXX1010"},
      {0, "", "XXXXXXXX"},  {1, "", "XXXXXXXX"},           {0, "0", "XXXX0000"},  {1, "0", "XXXX0000"},
      {1, "-1", "XXXX1111"}, {1, "2147483648", "XXXXXXXX"}, {0, "123456789", "XXXXXXXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    s.GroupRadix(Word) = c.radix;
    s.GroupText(0, Word) = c.text;
    convert();
    EXPECT_EQ(s.TrigWord(Word * 8), c.byte0);
  }
}

TEST_F(WordFromGroups, WideGroupsLaterFieldsAndChannelsOfBothBoards) {
  // Field 0: 24 bits on channels 0 to 23; field 1: group 0 again, written after it.
  s.StateMsb(1) = 23;
  for (int b = 0; b < 32; ++b) s.StateCh(b, 1) = b;
  s.GroupSel(0, Word) = 1;
  s.GroupText(0, Word) = "8000";
  convert();
  EXPECT_EQ(wordBytes(s, Word), "XXXXXXXX|00000000|10000000|00000000");
  s.GroupText(0, Word) = "7FFF";
  s.GroupText(1, Word) = "0";
  convert();
  EXPECT_EQ(wordBytes(s, Word), "XXXXXXXX|00000000|01111111|11110000");

  // 32 bits with bit 31 set; a group on the second board's channels 40 and
  // 63; a bit whose channel lies beyond 63 is left alone.
  s.StateMsb(1) = 31;
  s.GroupText(0, Word) = "80000000";
  s.GroupText(1, Word).clear();
  s.StateMsb(2) = 2;
  s.StateCh(0, 2) = 40;
  s.StateCh(1, 2) = 63;
  s.StateCh(2, 2) = 64;
  s.GroupSel(2, Word) = 2;
  s.GroupText(2, Word) = "7";
  convert();
  EXPECT_EQ(wordBytes(s, Word, 7), "1XXXXXXX|XXXXXXXX|XXXXXXX1|XXXXXXXX|10000000|00000000|00000000|00000000");
}

TEST_F(WordFromGroups, NothingForABadRadixGroupOrWord) {
  s.GroupText(0, Word) = "F";
  s.GroupRadix(Word) = 2;
  convert();
  EXPECT_EQ(s.TrigWord(Word * 8), "XXXXXXXX");
  s.GroupRadix(Word) = 0;
  s.GroupSel(0, Word) = 30;
  convert();
  EXPECT_EQ(s.TrigWord(Word * 8), "XXXXXXXX");
  s.WorkWord = 512;
  EXPECT_NO_THROW(Group2Word(s));
}

TEST(LevelLimit, BoardsWithEightOrTwoLevelsLoseWordAndElseAbove) {
  TriggerTables tables;
  ProgramState& s = tables.s;
  for (int n = 0; n < 512; ++n) {
    s.trigseq(n) = n % 3;
    s.TrigIf(n) = n % 2;
    s.TrigMode(n) = 1;
    s.TrigNumber(n) = 7;
  }
  s.LAPorts(LAPortsIndex::TrigLevelOpt) = 0;
  EXPECT_EQ(CutUnsupportedLevels(s), std::nullopt);
  EXPECT_EQ(s.trigseq(511), 511 % 3);

  s.LAPorts(LAPortsIndex::TrigLevelOpt) = 1;
  EXPECT_EQ(CutUnsupportedLevels(s), "Hardware only support 8 trigger levels.");
  EXPECT_EQ(s.trigseq(7), 1);
  EXPECT_EQ(s.TrigIf(7), 1);
  for (int n = 8; n < 512; ++n) {
    ASSERT_EQ(s.trigseq(n), 0) << n;
    ASSERT_EQ(s.TrigIf(n), 0) << n;
  }
  EXPECT_EQ(s.TrigMode(9), 1);
  EXPECT_EQ(s.TrigNumber(9), 7);
  EXPECT_EQ(CutUnsupportedLevels(s), std::nullopt) << "nothing left to cut";

  s.LAPorts(LAPortsIndex::TrigLevelOpt) = 2;
  EXPECT_EQ(CutUnsupportedLevels(s), "Hardware only support 2 trigger levels.");
  EXPECT_EQ(s.trigseq(1), 1);
  EXPECT_EQ(s.TrigIf(1), 1);
  EXPECT_EQ(s.trigseq(2), 0);
  EXPECT_EQ(s.TrigIf(3), 0);
}

}  // namespace
