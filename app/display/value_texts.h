#pragma once
// Value and read-out texts of the timing windows: voltages, sample counts as
// times or frequencies, and the cursor-difference read-outs.
//
// Times and frequencies take their unit from the band of the current sample
// rate (shared() RateCode, TimeUnit, SamplePs): rate codes 0-11 count
// TimeUnit in nanoseconds, 12-25 in microseconds, 26-34 in milliseconds; a
// rate code above 34 has no band and gives the empty text. Numbers are
// written with forms::Format patterns ("###.###": ".5", "12.", "."); the unit
// follows without a blank of its own (" V", " s", " Hz" carry theirs).

#include <QString>

#include <optional>

namespace display {

/// A voltage in millivolts as "mV", " V" or "KV", chosen by magnitude (bounds
/// inclusive: up to 999.999 mV, 999999.999 mV, 999999999.999 mV); empty
/// beyond. The value shown is written back (1500 leaves 1.5); an empty text
/// leaves the value as it was.
QString CalStr(double& value);

/// The duration of `count` samples, as FormatTime gives it; count x TimeUnit
/// is written back, whatever the text.
QString CalTime(double& count);

/// The frequency of a period of `count` samples, as FormatFreq gives it. The
/// frequency in the band's base unit (10^6 / count / TimeUnit) is written
/// back, divided by 1000 or multiplied by 1000 where the text shows it in the
/// higher or the lower unit. A count or TimeUnit of 0 has no frequency: the
/// text is empty and the value stays as it was.
QString CalFreq(double& count);

/// The duration of n samples: "ns", "us", "ms", " s" at rate codes 0-11,
/// "us" to "Ks" at 12-25, "ms" to "Ms" at 26-34, each step 1000 times the
/// one before; empty above 999999999999.999 of the band's first unit.
QString FormatTime(double n);

/// The frequency of a period of n samples: "MHz", "KHz", " Hz" at rate codes
/// 0-11, "KHz" to "mHz" at 12-25, " Hz" to "uHz" at 26-34; empty where the
/// frequency lies in none of the three ranges (1000-999999.999 of the base
/// unit, 1-999.999, 0.001-0.999999), also in the gaps between them and for a
/// count of 0 or below.
QString FormatFreq(double n);

/// The form of the cursor read-outs, the View menu's "S&amples or time".
enum class ReadoutForm { Time, Samples, Frequency };

/// The caption of a cursor-difference read-out for positions a and b:
/// - Time: |a - b| samples as "pS" to "S", with "-" before it unless a > b
///   ("-0" in the picosecond band, which equal positions reach: "-0.pS");
///   nullopt, leaving the caption as it was, from 9.999E+20 ps on;
/// - Samples: a - b as a plain decimal number;
/// - Frequency: "----" for equal positions, else FormatFreq(|a - b|).
/// Keeps what the read-out leaves behind in the shared state: RefValue 1000,
/// TimeDeltaPs (time form) and SampleDelta (frequency form).
std::optional<QString> TimeDeltaText(double a, double b, ReadoutForm form);

}  // namespace display
