#pragma once
// Number texts and whole-number rounding as the program's windows use them.
//
// Every text here is locale-free: "." is the decimal point and "," the
// grouping character, whatever the user's locale says.

#include <QString>

#include <cstdint>
#include <optional>

namespace forms {

// ---- Number to text -------------------------------------------------------

/// Number text with a sign column: a blank before a non-negative number, "-"
/// before a negative one. The shortest text that reads back to the value at
/// 15 significant digits (7 for float), without trailing zeros and without a
/// zero before the decimal point: Str(0.5) == " .5", Str(-0.25) == "-.25",
/// Str(3) == " 3". Magnitudes from 1E-05 down and from 1E+15 up (1E+07 for
/// float) are written with an exponent: " 1E-05", "-1.5E+20".
QString Str(double value);
QString Str(float value);
QString Str(int value);
QString Str(long value);
QString Str(long long value);
QString Str(unsigned value);
QString Str(unsigned long value);
QString Str(unsigned long long value);

/// The same digits as Str, without the sign blank and with a zero before the
/// decimal point: NumText(0.5) == "0.5", NumText(-0.25) == "-0.25". This is
/// the text of a number written alone into a box or label.
QString NumText(double value);
QString NumText(float value);
QString NumText(int value);
QString NumText(long value);
QString NumText(long long value);
QString NumText(unsigned value);
QString NumText(unsigned long value);
QString NumText(unsigned long long value);

/// Formats with a number pattern made of "#", "0", "." and ",":
/// - integer part: "#" shows a digit only where the number has one (so
///   nothing at all when the integer part is 0), "0" forces a digit at its
///   place and at every place to its right; more digits than placeholders are
///   all shown; a "," anywhere in the integer part groups thousands;
/// - a "." in the pattern is always shown; after it the value is rounded half
///   away from zero on its decimal digits (so 1.005 with "#.##" gives "1.01")
///   to as many decimals as there are placeholders, trailing zeros dropped
///   back to the last "0" placeholder;
/// - "-" before a negative value, unless it rounds to zero.
/// Other characters in the pattern are ignored. Examples:
/// ("###.###", 0.5) -> ".5", ("###.###", 2) -> "2.", ("###,###,###",
/// 3145728) -> "3,145,728", ("00000#", 12) -> "000012", ("00000#", 0) ->
/// "00000" (the last place is "#").
QString Format(double value, const QString& pattern);

/// Upper-case hexadecimal digits without leading zeros, as the original's
/// Hex: Hex(255) == "FF", Hex(0) == "0". A negative number is written in two's
/// complement of its own width: Hex(std::int32_t(-1)) == "FFFFFFFF",
/// Hex(std::int16_t(-1)) == "FFFF". A fractional value is rounded first
/// (halves to even) and then written as a 32-bit number.
QString Hex(std::int32_t value);
QString Hex(std::int16_t value);
QString Hex(std::uint32_t value);
QString Hex(double value);

// ---- Text to number -------------------------------------------------------

/// The leading-number rule: leading blanks are skipped, then the longest
/// leading part that forms a decimal number (sign, digits, decimal point,
/// exponent with "E" or "D") or a hexadecimal ("&H") or octal ("&O") number is
/// read; a text without such a part reads as 0. Val(" 12.5kHz") == 12.5,
/// Val("1e3x") == 1000, Val("abc") == 0.
///
/// Hexadecimal and octal values read like the original's literals: a value
/// that fits 16 bits is a 16-bit two's complement number (&HFFFF == -1,
/// &H8000 == -32768, &H7FFF == 32767), one that fits 32 bits a 32-bit one
/// (&H10000 == 65536, &HFFFFFFFF == -1); a larger value (the original raised
/// "Overflow") reads as its unsigned magnitude. Use ValUnsignedHex for texts
/// that must read as unsigned.
double Val(const QString& text);

/// Reads a hexadecimal text as an unsigned number of up to eight digits:
/// leading blanks and an optional "&H" are skipped, then the leading hex
/// digits are read; no digits read 0, a value above 32 bits saturates at
/// 0xFFFFFFFF. ValUnsignedHex("FFFF") == 65535, ValUnsignedHex("&HFFFFFFFF")
/// == 4294967295.
std::uint32_t ValUnsignedHex(const QString& text);

/// True when the whole text, blanks around it allowed, is one number that
/// Val reads: IsNumeric(" 12.5 ") and IsNumeric("&HFF") hold, IsNumeric("")
/// and IsNumeric("12a") do not.
bool IsNumeric(const QString& text);

/// The whole number a text stands for: only a text that IsNumeric holds for
/// has one, its value rounded halves to even; outside lowest..highest it has
/// none. WholeNumber(" 12.5 ", 0, 99) == 12, WholeNumber("12a", 0, 99) and
/// WholeNumber("100", 0, 99) have none.
std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t lowest, std::int64_t highest);

// ---- Whole numbers from fractional values ---------------------------------

/// Rounds to the nearest whole number, halves to the even neighbour
/// (CLng(2.5) == 2, CLng(3.5) == 4, CLng(-2.5) == -2). A value outside the
/// target's range saturates at its nearest end and NaN gives 0 (the original
/// raised "Overflow"; a handler keeps running with the nearest value instead).
std::int32_t CLng(double value);
std::int16_t CInt(double value);
std::uint8_t CByte(double value);

}  // namespace forms
