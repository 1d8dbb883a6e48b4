/*
 * Converts between numbers and locale-free text, and rounds fractional values to whole numbers. On
 * the way out, toDecimal turns a magnitude into decimal digits and an exponent, and numberText and
 * Format lay those digits out as strings, so their rounding is decimal rather than binary. On the
 * way in, readNumber does the parsing for Val and IsNumeric and reports where it stopped, which is
 * how IsNumeric can tell a whole number text from a mere leading number. The functions share no
 * state.
 */
#include "forms/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace forms {
namespace {

// A finite non-negative number as its significant decimal digits and the
// decimal exponent of the first one: value = d0.d1d2... x 10^exp.
struct Decimal {
  std::string digits;
  int exp = 0;
};

// Lets printf round to the wanted number of significant digits, then takes its exponent form
// apart. For 150 at 15 digits the text is 1.50000000000000e+02, which gives the digits
// 150000000000000 and exp 2. The magnitude must be finite, since the text of an infinity or NaN
// has no exponent to read.
Decimal toDecimal(double magnitude, int significant) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, magnitude);
  const std::string text(buf);
  const auto e = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exp = std::stoi(text.substr(e + 1));
  return d;
}

// Keeps at least one digit, so zero ends up as a single "0", the form numberText tests for.
void stripTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Shared body of Str and NumText.
QString numberText(double value, int significant, bool signBlank) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  // Negative zero has its sign bit set but is written as plain zero.
  const bool negative = std::signbit(value) && value != 0;
  QString sign = negative ? QStringLiteral("-") : (signBlank ? QStringLiteral(" ") : QString());
  if (std::isinf(value)) return sign + QStringLiteral("Inf");

  Decimal d = toDecimal(std::fabs(value), significant);
  stripTrailingZeros(d.digits);
  if (d.digits == "0") return sign + QLatin1Char('0');

  std::string out;
  // Above this limit the digits no longer reach the units place, and from 1E-05 down the leading
  // zeros would pile up, so both ends switch to the exponent form.
  if (d.exp <= -5 || d.exp >= significant) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
    out += e;
  } else if (d.exp >= 0) {
    std::string digits = d.digits;
    // Stripping may have removed zeros in front of the decimal point: 1200 arrives as "12" with
    // exp 3 and needs four digits again.
    if (static_cast<int>(digits.size()) < d.exp + 1) digits.append(d.exp + 1 - digits.size(), '0');
    out = digits.substr(0, d.exp + 1);
    if (static_cast<int>(digits.size()) > d.exp + 1) out += '.' + digits.substr(d.exp + 1);
  } else {
    out = signBlank ? "." : "0.";
    // The first significant digit stands at decimal place -exp: 0.05 has exp -2, so one zero goes
    // before the 5.
    out.append(-d.exp - 1, '0');
    out += d.digits;
  }
  return sign + QString::fromLatin1(out);
}

template <class Int>
QString integerText(Int value, bool signBlank) {
  QString text = QString::number(value);
  if (signBlank && value >= 0) text.prepend(QLatin1Char(' '));
  return text;
}

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\n');
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Returns -1 for a character that is no digit of this base, such as 8 in an octal number, and
// readDigits stops there.
int digitValue(QChar c, int base) {
  int v = -1;
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') v = u - '0';
  else if (u >= 'a' && u <= 'f') v = u - 'a' + 10;
  else if (u >= 'A' && u <= 'F') v = u - 'A' + 10;
  return v >= 0 && v < base ? v : -1;
}

// A prefixed literal: 16-bit when the value fits 16 bits, 32-bit when it fits
// 32 bits, else the plain magnitude.
double literalValue(unsigned long long v) {
  // Going through the unsigned type of the same width keeps the bit pattern, so 0xFFFE becomes -2,
  // while 0x10000 falls to the next line and stays 65536.
  if (v <= 0xFFFFu) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  if (v <= 0xFFFFFFFFu) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<double>(v);
}

// Reads the digits of base `base` from text[pos]; returns the end position.
int readDigits(const QString& text, int pos, int base, unsigned long long& value) {
  constexpr unsigned long long cap = 1ull << 60;
  value = 0;
  while (pos < text.size()) {
    const int d = digitValue(text[pos], base);
    if (d < 0) break;
    // Below the cap of 2^60, one more hex digit still fits 64 bits. From the cap on the value
    // stays as it is, but pos moves on, so an overlong number is still consumed to its end.
    value = value >= cap ? value : value * base + d;
    ++pos;
  }
  return pos;
}

// Reads the leading number at text[pos]. Returns the end of what was read,
// or pos when no number starts there.
int readNumber(const QString& text, int pos, double& out) {
  out = 0;
  const int n = text.size();
  if (pos + 1 < n && text[pos] == QLatin1Char('&')) {
    const QChar kind = text[pos + 1].toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0) return pos;
    unsigned long long v = 0;
    const int end = readDigits(text, pos + 2, base, v);
    // A prefix without digits after it is no number, and returning pos tells the caller so.
    if (end == pos + 2) return pos;
    out = literalValue(v);
    return end;
  }

  int i = pos;
  std::string number;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    // A plus sign is consumed but not copied, because std::from_chars does not accept one in front
    // of the mantissa.
    if (text[i] == QLatin1Char('-')) number += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < n && isDigit(text[i])) { number += char(text[i].unicode()); ++i; ++mantissaDigits; }
  if (i < n && text[i] == QLatin1Char('.')) {
    number += '.';
    ++i;
    while (i < n && isDigit(text[i])) { number += char(text[i].unicode()); ++i; ++mantissaDigits; }
  }
  // A lone sign or decimal point is not a number, but "5." and ".5" are, since one digit on either
  // side is enough.
  if (mantissaDigits == 0) return pos;
  if (i < n && QStringLiteral("EeDd").contains(text[i])) {
    int j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
      exponent += char(text[j].unicode());
      ++j;
    }
    const int digitsStart = j;
    while (j < n && isDigit(text[j])) { exponent += char(text[j].unicode()); ++j; }
    // The exponent counts only when it has digits. Otherwise i stays behind the mantissa: "12e"
    // reads as 12 and ends at the "e".
    if (j > digitsStart) {
      number += exponent;
      i = j;
    }
  }
  const char* first = number.c_str();
  const char* last = first + number.size();
  const auto result = std::from_chars(first, last, out);
  // from_chars leaves out unchanged on a range error, so the result is set here: "1e400" gives
  // infinity and "1e-400" gives 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Overlong exponents: keep the sign, take the nearest representable end.
    const bool tiny = number.find("e-") != std::string::npos;
    out = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (number[0] == '-') out = -out;
  }
  return i;
}

int skipBlanks(const QString& text, int pos) {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  return pos;
}

// Compares with the limits before casting, because converting a double outside the target's range
// is undefined behaviour. Infinities end at the limits too: for std::uint8_t, 300 gives 255 and -1
// gives 0.
template <class Int>
Int roundSaturated(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);
  if (r <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (r >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(r);
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string& digits) {
  // The carry runs leftwards through the nines, and the string grows by one digit only when it
  // runs out of them: "999" becomes "1000", and an empty string becomes "1". Format relies on
  // both.
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') { ++digits[i]; return; }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

// Fifteen digits for double and seven for float hide the binary remainder: 0.1f widened to double
// is about 0.100000001490116, yet it prints as " .1".
QString Str(double value) { return numberText(value, 15, true); }
QString Str(float value) { return numberText(value, 7, true); }
QString Str(int value) { return integerText(value, true); }
QString Str(long value) { return integerText(value, true); }
QString Str(long long value) { return integerText(value, true); }
QString Str(unsigned value) { return integerText(value, true); }
QString Str(unsigned long value) { return integerText(value, true); }
QString Str(unsigned long long value) { return integerText(value, true); }

QString NumText(double value) { return numberText(value, 15, false); }
QString NumText(float value) { return numberText(value, 7, false); }
QString NumText(int value) { return integerText(value, false); }
QString NumText(long value) { return integerText(value, false); }
QString NumText(long long value) { return integerText(value, false); }
QString NumText(unsigned value) { return integerText(value, false); }
QString NumText(unsigned long value) { return integerText(value, false); }
QString NumText(unsigned long long value) { return integerText(value, false); }

QString Format(double value, const QString& pattern) {
  // Infinities and NaN have no decimal digits to lay out, so the pattern is not applied to them.
  if (!std::isfinite(value)) return NumText(value);

  // Read the pattern: integer placeholders, grouping, point, decimals.
  const int point = pattern.indexOf(QLatin1Char('.'));
  const QString intPattern = point < 0 ? pattern : pattern.left(point);
  const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
  int places = 0, firstZero = -1, lastZero = -1;
  bool grouping = false;
  for (QChar c : intPattern) {
    if (c == QLatin1Char(',')) grouping = true;
    if (c != QLatin1Char('#') && c != QLatin1Char('0')) continue;
    if (c == QLatin1Char('0')) {
      // Positions count placeholders only, so commas do not shift them: "#,#00" has four places,
      // firstZero 2 and lastZero 3.
      if (firstZero < 0) firstZero = places;
      lastZero = places;
    }
    ++places;
  }
  int decimals = 0, minDecimals = 0;
  for (QChar c : fracPattern) {
    if (c != QLatin1Char('#') && c != QLatin1Char('0')) continue;
    ++decimals;
    if (c == QLatin1Char('0')) minDecimals = decimals;
  }

  // Split the 15-digit decimal value into integer and fraction digits.
  const Decimal d = toDecimal(std::fabs(value), 15);
  std::string whole, frac;
  if (d.exp >= 0) {
    std::string digits = d.digits;
    if (static_cast<int>(digits.size()) < d.exp + 1) digits.append(d.exp + 1 - digits.size(), '0');
    whole = digits.substr(0, d.exp + 1);
    frac = digits.substr(d.exp + 1);
  } else {
    frac = std::string(-d.exp - 1, '0') + d.digits;
  }

  // Round half away from zero on the decimal digits.
  if (static_cast<int>(frac.size()) > decimals) {
    const bool up = frac[decimals] >= '5';
    frac.resize(decimals);
    if (up) {
      std::string all = whole + frac;
      const auto before = all.size();
      incrementDigits(all);
      // A digit gained by the carry belongs to the integer part. For 9.99 with "#.#", "9" and "9"
      // join to "99", become "100" and split into "10" and "0".
      const auto wholeSize = whole.size() + (all.size() - before);
      whole = all.substr(0, wholeSize);
      frac = all.substr(wholeSize);
    }
  }
  // For all zeros the search returns npos, which the minimum caps at the size, so the integer part
  // becomes empty.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (static_cast<int>(frac.size()) > minDecimals && !frac.empty() && frac.back() == '0') frac.pop_back();
  if (static_cast<int>(frac.size()) < minDecimals) frac.append(minDecimals - frac.size(), '0');

  // Tested after rounding, so that -0.004 with "0.00" gives "0.00" without a minus sign.
  const bool nonzero = !whole.empty() || frac.find_first_not_of('0') != std::string::npos;
  if (whole.empty()) {
    if (firstZero >= 0) whole.assign(lastZero - firstZero + 1, '0');
  } else if (firstZero >= 0 && static_cast<int>(whole.size()) < places - firstZero) {
    whole.insert(0, places - firstZero - whole.size(), '0');
  }
  if (grouping) {
    // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. It follows the zero padding, so forced zeros are grouped too.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, 1, ',');
  }

  std::string out = (value < 0 && nonzero) ? "-" : "";
  out += whole;
  if (point >= 0) out += '.' + frac;
  return QString::fromLatin1(out);
}

QString Hex(std::uint32_t value) { return QString::number(value, 16).toUpper(); }
QString Hex(std::int32_t value) { return Hex(static_cast<std::uint32_t>(value)); }
// Widening through std::uint16_t avoids sign extension, which would put four extra F digits before
// a negative number.
QString Hex(std::int16_t value) { return Hex(static_cast<std::uint32_t>(static_cast<std::uint16_t>(value))); }
QString Hex(double value) { return Hex(CLng(value)); }

double Val(const QString& text) {
  double value = 0;
  readNumber(text, skipBlanks(text, 0), value);
  return value;
}

// Digits are read as hexadecimal even without the prefix, unlike in Val: "10" gives 16 here.
std::uint32_t ValUnsignedHex(const QString& text) {
  int pos = skipBlanks(text, 0);
  if (pos + 1 < text.size() && text[pos] == QLatin1Char('&') && text[pos + 1].toUpper() == QLatin1Char('H')) {
    pos += 2;
  }
  unsigned long long v = 0;
  readDigits(text, pos, 16, v);
  return static_cast<std::uint32_t>(std::min<unsigned long long>(v, 0xFFFFFFFFu));
}

bool IsNumeric(const QString& text) {
  const int start = skipBlanks(text, 0);
  double value = 0;
  const int end = readNumber(text, start, value);
  // The first test rejects a text with no number at its start, the second one with anything but
  // blanks after the number.
  return end > start && skipBlanks(text, end) == text.size();
}

std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t lowest, std::int64_t highest) {
  if (!IsNumeric(text)) return std::nullopt;
  const double rounded = std::nearbyint(Val(text));
  // The range is checked before the cast, so a text such as "1e400", which Val reads as infinity,
  // has no whole number.
  if (!(rounded >= static_cast<double>(lowest) && rounded <= static_cast<double>(highest))) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::int32_t CLng(double value) { return roundSaturated<std::int32_t>(value); }
std::int16_t CInt(double value) { return roundSaturated<std::int16_t>(value); }
std::uint8_t CByte(double value) { return roundSaturated<std::uint8_t>(value); }

}  // namespace forms
