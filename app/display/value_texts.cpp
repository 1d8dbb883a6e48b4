#include "display/value_texts.h"

#include "forms/text.h"
#include "state/program_state.h"

#include <array>
#include <cmath>
#include <span>

namespace display {
namespace {

// Units one thousand apart, from nanoseconds to megaseconds; a rate band's
// time ladder starts at its own base unit.
constexpr std::array<const char*, 6> kTimeUnits = {"ns", "us", "ms", " s", "Ks", "Ms"};
// Units one thousand apart, from megahertz to microhertz; a band's three
// frequency units start one above its base unit.
constexpr std::array<const char*, 5> kFreqUnits = {"MHz", "KHz", " Hz", "mHz", "uHz"};

// The band of the current sample rate: 0 ns, 1 us, 2 ms; none above code 34.
std::optional<int> rateBand() {
  const int code = shared().RateCode;
  if (code <= 11) return 0;
  if (code <= 25) return 1;
  if (code <= 34) return 2;
  return std::nullopt;
}

struct Scaled {
  double value;
  const char* unit;
};

QString text(const Scaled& s) { return forms::Format(s.value, QStringLiteral("###.###")) + QLatin1String(s.unit); }

// The first of up to four steps of a thousand whose inclusive bound holds |v|.
std::optional<Scaled> byThousands(double v, std::span<const char* const> units) {
  constexpr std::array<double, 4> bounds = {999.999, 999999.999, 999999999.999, 999999999999.999};
  double divisor = 1;
  for (std::size_t k = 0; k < units.size() && k < bounds.size(); ++k, divisor *= 1000) {
    if (std::fabs(v) <= bounds[k]) return Scaled{v / divisor, units[k]};
  }
  return std::nullopt;
}

// A frequency in the band's base unit shown in the higher, the base or the
// lower unit; the gaps between the three ranges show nothing.
std::optional<Scaled> frequency(double f) {
  const auto band = rateBand();
  if (!band) return std::nullopt;
  const char* const* units = kFreqUnits.data() + *band;
  if (f >= 1000 && f <= 999999.999) return Scaled{f / 1000, units[0]};
  if (f >= 1 && f <= 999.999) return Scaled{f, units[1]};
  if (f >= 0.001 && f <= 0.999999) return Scaled{f * 1000, units[2]};
  return std::nullopt;
}

double frequencyOf(double count) { return 1000000 / count / shared().TimeUnit; }

struct DeltaBand {
  double below;  // picoseconds
  double divisor;
  const char* pattern;
  const char* unit;
};

constexpr std::array<DeltaBand, 7> kDeltaBands = {{
    {999.9, 1, "###.##", "pS"},
    {999900, 1e3, "#####.##", "nS"},
    {9.999e8, 1e6, "#####.##", "uS"},
    {9.999e11, 1e9, "#####.##", "mS"},
    {9.999e14, 1e12, "#####.##", "S"},
    {9.999e17, 1e12, "########", "S"},
    {9.999e20, 1e12, "##########", "S"},
}};

std::optional<QString> timeDelta(double a, double b) {
  ProgramState& s = shared();
  const bool positive = a - b > 0;
  const double t = (positive ? a - b : b - a) * s.SamplePs;
  s.TimeDeltaPs = t;
  for (const DeltaBand& band : kDeltaBands) {
    if (!(t < band.below)) continue;
    const char* sign = positive ? "" : &band == kDeltaBands.data() ? "-0" : "-";
    return QLatin1String(sign) + forms::Format(t / band.divisor, QLatin1String(band.pattern)) +
           QLatin1String(band.unit);
  }
  return std::nullopt;
}

}  // namespace

QString CalStr(double& value) {
  constexpr std::array<const char*, 3> units = {"mV", " V", "KV"};
  const auto shown = byThousands(value, units);
  if (!shown) return {};
  value = shown->value;
  return text(*shown);
}

QString CalTime(double& count) {
  const QString t = FormatTime(count);
  count *= shared().TimeUnit;
  return t;
}

QString CalFreq(double& count) {
  if (count == 0 || shared().TimeUnit == 0) return {};
  const double f = frequencyOf(count);
  const auto shown = frequency(f);
  count = shown ? shown->value : f;
  return shown ? text(*shown) : QString();
}

QString FormatTime(double n) {
  const auto band = rateBand();
  if (!band) return {};
  const auto shown = byThousands(shared().TimeUnit * n, std::span(kTimeUnits).subspan(*band, 4));
  return shown ? text(*shown) : QString();
}

QString FormatFreq(double n) {
  const auto shown = frequency(frequencyOf(n));
  return shown ? text(*shown) : QString();
}

std::optional<QString> TimeDeltaText(double a, double b, ReadoutForm form) {
  ProgramState& s = shared();
  s.RefValue = 1000;
  switch (form) {
    case ReadoutForm::Time:
      return timeDelta(a, b);
    case ReadoutForm::Samples:
      return forms::NumText(a - b);
    case ReadoutForm::Frequency:
      s.SampleDelta = std::fabs(a - b);
      if (s.SampleDelta == 0) return QStringLiteral("----");
      return FormatFreq(s.SampleDelta);
  }
  return std::nullopt;
}

}  // namespace display
