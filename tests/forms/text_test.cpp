/*
 * Pins down the conversions between numbers and text, the rounding to whole numbers, and the unit
 * and colour helpers, mostly with tables of input and expected result. The functions keep no state
 * between the calls here, so table rows are independent and can be added in any order. Two
 * rounding rules stand side by side: the whole-number conversions, Hex and twipsToPixels send
 * halves to the even neighbour, while Format sends them away from zero.
 */
#include "forms/runtime.h"
#include "forms/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace forms;

struct DoubleText {
  double value;
  const char* str;
  const char* numText;
};

TEST(Text, StrAndNumTextOfDoubles) {
  // Str keeps a leading place for the sign and drops the zero before the point; NumText does
  // neither. Both round to 15 significant digits, which turns 0.1 + 0.2 into .3. A whole number
  // with 16 digits, such as 1e15, takes the exponent form, and so does 0.00001, while 0.0001 does
  // not.
  const DoubleText cases[] = {
      {0.5, " .5", "0.5"},
      {-0.25, "-.25", "-0.25"},
      {3, " 3", "3"},
      {0, " 0", "0"},
      {-7, "-7", "-7"},
      {12.5, " 12.5", "12.5"},
      {100, " 100", "100"},
      {1.0 / 3, " .333333333333333", "0.333333333333333"},
      {2.0 / 3, " .666666666666667", "0.666666666666667"},
      {0.1 + 0.2, " .3", "0.3"},
      {0.0001, " .0001", "0.0001"},
      {0.00001, " 1E-05", "1E-05"},
      {-1.5e-7, "-1.5E-07", "-1.5E-07"},
      {123456789012345.0, " 123456789012345", "123456789012345"},
      {1e15, " 1E+15", "1E+15"},
      {1234567890123456.0, " 1.23456789012346E+15", "1.23456789012346E+15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.value).toStdString(), c.str) << c.value;
    EXPECT_EQ(NumText(c.value).toStdString(), c.numText) << c.value;
  }
}

TEST(Text, StrOfFloatsUsesSevenDigits) {
  EXPECT_EQ(Str(0.1f), " .1");
  EXPECT_EQ(Str(1234567.0f), " 1234567");
  // Eight digits are one too many for a float, so the value is rounded to seven and written with
  // an exponent.
  EXPECT_EQ(Str(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(Str(3.14159274f), " 3.141593");
  EXPECT_EQ(NumText(-0.5f), "-0.5");
}

TEST(Text, StrOfWholeNumbers) {
  EXPECT_EQ(Str(5), " 5");
  EXPECT_EQ(Str(-5), "-5");
  EXPECT_EQ(Str(0), " 0");
  // Passing through a signed 32-bit value would print -1 here.
  EXPECT_EQ(Str(4294967295u), " 4294967295");
  EXPECT_EQ(NumText(5), "5");
  EXPECT_EQ(NumText(-2147483647 - 1), "-2147483648");
}

TEST(Text, HexWritesTwosComplementOfItsWidth) {
  EXPECT_EQ(Hex(255), "FF");
  EXPECT_EQ(Hex(0), "0");
  EXPECT_EQ(Hex(std::int32_t(-1)), "FFFFFFFF");
  // The argument's type sets the width: -1 has four digits as a 16-bit value and eight as a 32-bit
  // one.
  EXPECT_EQ(Hex(std::int16_t(-1)), "FFFF");
  EXPECT_EQ(Hex(std::int16_t(-32768)), "8000");
  EXPECT_EQ(Hex(4294967295u), "FFFFFFFF");
  EXPECT_EQ(Hex(2.5), "2");
  // Val reads FFFE as a signed 16-bit number, so the round trip keeps the sign.
  EXPECT_EQ(Val("&H" + Hex(std::int16_t(-2))), -2);
}

TEST(Text, ValReadsTheLeadingNumber) {
  // Reading stops at the first character that does not fit, and an exponent without digits is
  // dropped, so "1e+" gives 1. Hex and octal values up to FFFF take their sign from bit 15 and
  // longer ones up to FFFFFFFF from bit 31: &H8000 is -32768, but &H10000 is 65536. Nine hex
  // digits stay positive.
  const std::pair<const char*, double> cases[] = {
      {" 12.5kHz", 12.5}, {"1e3x", 1000},     {"abc", 0},         {"", 0},
      {"  -3.25", -3.25}, {"+4", 4},          {".5", 0.5},        {"5.", 5},
      {"1.5E+2", 150},    {"2D3", 2000},      {"1e", 1},          {"1e+", 1},
      {"12 34", 12},      {"-", 0},           {"1,000", 1},       {"\t7", 7},
      {"&HFF", 255},      {"&hff", 255},      {"&HFFFF", -1},     {"&H8000", -32768},
      {"&H7FFF", 32767},  {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0},
      {"&O17", 15},       {"&O177777", -1},   {"&H", 0},          {"&HG", 0},
      {"&H1FFFFFFFF", 8589934591.0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Val(text), value) << '"' << text << '"';
}

TEST(Text, ValUnsignedHexReadsUpToEightDigits) {
  // The prefix is optional and no sign is taken, so FFFF is 65535 where Val gives -1. Nine digits
  // give the largest value instead of wrapping.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"FFFF", 65535u},     {"&HFFFFFFFF", 4294967295u}, {" 1a", 26u},        {"", 0u},
      {"xyz", 0u},          {"80000000", 2147483648u},   {"123456789", 0xFFFFFFFFu},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ValUnsignedHex(text), value) << '"' << text << '"';
}

TEST(Text, IsNumericTakesTheWholeText) {
  // Stricter than Val, which reads "12a" as 12 and "1e" as 1. Blanks may surround the number but
  // not split it.
  const std::pair<const char*, bool> cases[] = {
      {" 12.5 ", true}, {"&HFF", true}, {"1e5", true}, {"+.5", true}, {"-7", true},
      {"", false},      {" ", false},   {"12a", false}, {".", false}, {"-", false},
      {"1e", false},    {"1 2", false},
  };
  for (const auto& [text, numeric] : cases) EXPECT_EQ(IsNumeric(text), numeric) << '"' << text << '"';
}

TEST(Text, FormatNumberPatterns) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  };
  // A # place stays empty without a digit, a 0 place is filled, and the point remains even alone.
  // Digits beyond the pattern are kept. 1.005 gives 1.01 although its binary value lies just below
  // the half, so rounding must follow the decimal digits. The minus sign goes when the result
  // rounds to zero, as with -0.0001.
  const Case cases[] = {
      {"###.###", 0.5, ".5"},
      {"###.###", 2, "2."},
      {"###.###", 12.3456, "12.346"},
      {"###.###", 0, "."},
      {"###.###", -0.25, "-.25"},
      {"###.###", -0.0001, "."},
      {"###.###", 1234.5, "1234.5"},
      {"###.##", 1.005, "1.01"},
      {"###.##", 2.675, "2.68"},
      {"###.##", 999.999, "1000."},
      {"#####.##", 50, "50."},
      {"#####.##", -50.125, "-50.13"},
      {"00000#", 0, "00000"},
      {"00000#", 12, "000012"},
      {"00000#", 1234567, "1234567"},
      {"###,###,###", 3145728, "3,145,728"},
      {"###,###,###", 1234567890, "1,234,567,890"},
      {"###,###,###", 63, "63"},
      {"###,###,###", 0, ""},
      {"0.00", 0.5, "0.50"},
      {"##########", 2.5, "3"},
      {"#", -0.5, "-1"},
      {"########", 123456789.4, "123456789"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.value, c.pattern).toStdString(), c.text) << c.pattern << " on " << c.value;
  }
}

TEST(Text, WholeNumbersRoundHalvesToEvenAndSaturate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, std::int32_t> lng[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {1.4999, 1}, {0.5, 0},
      {1e12, 2147483647}, {-1e12, -2147483647 - 1}, {nan, 0},
  };
  for (const auto& [v, r] : lng) EXPECT_EQ(CLng(v), r) << v;
  // Rounding to even would give 32768, which is then limited to 32767. CByte(255.5) likewise goes
  // through 256.
  EXPECT_EQ(CInt(32767.5), 32767);
  EXPECT_EQ(CInt(-40000), -32768);
  EXPECT_EQ(CInt(-1.5), -2);
  EXPECT_EQ(CByte(255.5), 255);
  EXPECT_EQ(CByte(-1), 0);
  EXPECT_EQ(CByte(0.5), 0);
  EXPECT_EQ(CByte(1.5), 2);
}

TEST(Units, TwipsAndColours) {
  // At 15 twips to the pixel, 22.5 is 1.5 pixels and 37.5 is 2.5; both become 2 because halves go
  // to the even number.
  const std::pair<double, int> toPixels[] = {{15, 1}, {22.5, 2}, {7.5, 0}, {37.5, 2}, {14000, 933}, {-22.5, -2}};
  for (const auto& [twips, px] : toPixels) EXPECT_EQ(twipsToPixels(twips), px) << twips;
  EXPECT_EQ(pixelsToTwips(3), 45);

  // Red sits in the lowest byte, so the hex digits read blue, green, red.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201);
  EXPECT_EQ(toQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
  EXPECT_EQ(fromQColor(QColor(200, 100, 50)), RGB(200, 100, 50));
}

}  // namespace
