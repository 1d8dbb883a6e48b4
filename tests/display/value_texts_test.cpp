/*
 * Checks the texts made for voltages, times, frequencies and cursor differences, together with the
 * numbers these calls leave behind. The time and frequency formatters read the sample rate from
 * the shared program state, so a case first calls use() with its Rate and then formats a sample
 * count. CalStr, CalTime and CalFreq also write a result into their argument, which is why the
 * tests pass a local copy and compare it afterwards. An empty text is an expected result where no
 * unit fits.
 */
#include "display/value_texts.h"

#include "state/program_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using display::ReadoutForm;

// The sample rates the cases use: rate code with its period in the band's
// unit and in picoseconds.
struct Rate {
  std::uint8_t code;
  double timeUnit;
  double samplePs;
};
// The rates sit on both sides of a band change: 1 MHz is still 1000 ns while 500 kHz is 2 us, and
// 1 kHz is 1000 us while 500 Hz is 2 ms. A timeUnit therefore means nothing without its code, and
// samplePs must describe the same period, as 2.5 ns and 2500 ps do.
constexpr Rate k1GHz{0, 1, 1000};
constexpr Rate k400MHz{2, 2.5, 2500};
constexpr Rate k1MHz{11, 1000, 1e6};
constexpr Rate k500kHz{12, 2, 2e6};
constexpr Rate k1kHz{25, 1000, 1e9};
constexpr Rate k500Hz{26, 2, 2e9};
constexpr Rate k1Hz{34, 1000, 1e12};
// One past the 1 Hz code 34. The tables expect no text for it, although the number is still
// computed: 2 samples leave 500000.
constexpr Rate kNoBand{35, 1, 1000};

class ValueTexts : public ::testing::Test {
 protected:
  // Sets the three rate fields together; a case that skipped this would be formatted with the rate
  // of the case before it.
  void use(const Rate& r) {
    shared().RateCode = r.code;
    shared().TimeUnit = r.timeUnit;
    shared().SamplePs = r.samplePs;
  }
  StateScope scope;
};

// The unit is chosen before rounding, so -999999.999 mV stays in volts and prints as "-1000. V". A
// value that gets a unit is rescaled in place (1500 becomes 1.5), while 1e9 and NaN give no text
// and stay as they were.
TEST_F(ValueTexts, CalStrChoosesTheVoltageUnitByMagnitude) {
  struct Case {
    double mv;
    const char* text;
    double left;
  };
  const std::vector<Case> cases = {
      {12.3456, "12.346mV", 12.3456}, {0, ".mV", 0},
      {0.25, ".25mV", 0.25},          {999.999, "999.999mV", 999.999},
      {-999.999, "-999.999mV", -999.999}, {1000, "1. V", 1},
      {1500, "1.5 V", 1.5},           {2000, "2. V", 2},
      {-999999.999, "-1000. V", -999.999999}, {1000000, "1.KV", 1},
      {-1000000, "-1.KV", -1},        {-2.5e6, "-2.5KV", -2.5},
      {1e9, "", 1e9},                 {1e12, "", 1e12},
      {std::numeric_limits<double>::quiet_NaN(), "", std::numeric_limits<double>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mv);
    double v = c.mv;
    EXPECT_EQ(display::CalStr(v).toStdString(), c.text);
    // NaN is unequal to itself, so EXPECT_DOUBLE_EQ could not pass for that row.
    if (std::isnan(c.left)) EXPECT_TRUE(std::isnan(v));
    else EXPECT_DOUBLE_EQ(v, c.left);
  }
}

// Unlike CalStr, CalTime leaves the time in the band's own unit and not in the unit shown: 1500
// samples at 1 GHz print "1.5us" but leave 1500.
TEST_F(ValueTexts, TimesTakeTheUnitsOfTheRateBand) {
  struct Case {
    Rate rate;
    double count;
    const char* text;
  };
  const std::vector<Case> cases = {
      {k1GHz, 0, ".ns"},
      {k1GHz, 999, "999.ns"},
      {k1GHz, 1500, "1.5us"},
      {k1GHz, -1500, "-1.5us"},
      {k1GHz, 1e9, "1. s"},
      {k1GHz, 999999999999.999, "1000. s"},  // 999.999999999999 s at three decimals
      {k1GHz, 1e12, ""},
      {k400MHz, 3, "7.5ns"},
      {k1MHz, 999999, "999.999ms"},
      {k500kHz, 3, "6.us"},
      {k1kHz, 1, "1.ms"},
      {k1kHz, 1e6, "1.Ks"},
      {k1kHz, 1e9, ""},
      {k500Hz, 1, "2.ms"},
      {k1Hz, 1, "1. s"},
      {k1Hz, 1000, "1.Ks"},
      {k1Hz, 1e6, "1.Ms"},
      {k1Hz, 1e9, ""},
      {kNoBand, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << int(c.rate.code) << ", count " << c.count);
    use(c.rate);
    EXPECT_EQ(display::FormatTime(c.count).toStdString(), c.text);
    double v = c.count;
    EXPECT_EQ(display::CalTime(v).toStdString(), c.text);
    EXPECT_DOUBLE_EQ(v, c.count * c.rate.timeUnit) << "the time is left in the argument, also for no text";
  }
}

// The expected numbers follow from 1e6 / (count * timeUnit): 4 samples at 1 GHz give 250000 KHz,
// shown and left as 250 MHz. Where no unit fits, the unscaled quotient stays in the argument, as
// the 1e6 of a single sample does.
TEST_F(ValueTexts, FrequenciesTakeTheUnitsOfTheRateBandAndShowNothingInTheGaps) {
  struct Case {
    Rate rate;
    double count;
    const char* text;
    double left;  // what CalFreq leaves in its argument
  };
  const double gapUnit = 1e6 / 999.9995;  // one sample is 999.9995 KHz
  const std::vector<Case> cases = {
      {k1GHz, 1, "", 1e6},
      {k1GHz, 2, "500.MHz", 500},
      {k1GHz, 4, "250.MHz", 250},
      {k1GHz, 1000, "1.MHz", 1},
      {k1GHz, 2000, "500.KHz", 500},
      {k1GHz, 1e6, "1.KHz", 1},
      {k1GHz, 1e9, "1. Hz", 1},
      {k1GHz, 1e10, "", 0.0001},
      {k1GHz, -4, "", -250000},
      {k400MHz, 1, "400.MHz", 400},
      {k500kHz, 1, "500.KHz", 500},
      {k1kHz, 2000, "500.mHz", 500},
      {k500Hz, 1, "500. Hz", 500},
      {k1Hz, 1e6, "1.uHz", 1},
      {Rate{0, gapUnit, 0}, 1, "", 999.9995},
      {Rate{0, 1.0000000001, 0}, 1e9, "", 0.0009999999999},  // between 0.999999 and 1 of the base unit
      {kNoBand, 2, "", 500000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << int(c.rate.code) << ", count " << c.count);
    use(c.rate);
    EXPECT_EQ(display::FormatFreq(c.count).toStdString(), c.text);
    double v = c.count;
    EXPECT_EQ(display::CalFreq(v).toStdString(), c.text);
    // The tolerance is relative because the expected values run from 0.0001 to 1e6.
    EXPECT_NEAR(v, c.left, std::fabs(c.left) * 1e-9);
  }
}

TEST_F(ValueTexts, AFrequencyWithoutAPeriodIsEmptyAndLeavesTheArgument) {
  use(k1GHz);
  double v = 0;
  EXPECT_EQ(display::CalFreq(v), "");
  EXPECT_EQ(v, 0);
  EXPECT_EQ(display::FormatFreq(0), "");

  // A zero period would make the divisor zero just as a zero count does, here with a count that is
  // valid in itself.
  shared().TimeUnit = 0;  // no sample rate applied
  v = 4;
  EXPECT_EQ(display::CalFreq(v), "");
  EXPECT_EQ(v, 4);
  EXPECT_EQ(display::FormatFreq(4), "");
}

// The time and sample forms are signed, a minus b, while the frequency form ignores the order: 100
// and 102 give 500 MHz. 1234 samples of 2 us are 2468 us and print as "2.47mS".
TEST_F(ValueTexts, CursorDifferencesInEachReadoutForm) {
  struct Case {
    Rate rate;
    ReadoutForm form;
    double a, b;
    // nullopt expects no text at all, which is distinct from the empty string expected for a
    // one-sample frequency at 1 GHz.
    std::optional<const char*> text;
  };
  const std::vector<Case> cases = {
      {k1GHz, ReadoutForm::Time, 150, 100, "50.nS"},
      {k1GHz, ReadoutForm::Time, 100, 150, "-50.nS"},
      {k1GHz, ReadoutForm::Time, 100, 100, "-0.pS"},
      {k1GHz, ReadoutForm::Time, 101, 100, "1.nS"},
      {k1GHz, ReadoutForm::Time, 999, 0, "999.nS"},
      {k1GHz, ReadoutForm::Time, 1000, 0, "1.uS"},
      {k400MHz, ReadoutForm::Time, 0, 3, "-7.5nS"},
      {k500kHz, ReadoutForm::Time, 1234, 0, "2.47mS"},
      {k1Hz, ReadoutForm::Time, 999, 0, "999.S"},
      {k1Hz, ReadoutForm::Time, 1000, 0, "1000S"},
      {k1Hz, ReadoutForm::Time, 0, 1e6, "-1000000S"},
      {k1Hz, ReadoutForm::Time, 1e9, 0, std::nullopt},
      {k1GHz, ReadoutForm::Samples, 100, 150, "-50"},
      {k1GHz, ReadoutForm::Samples, 150, 100, "50"},
      {k1GHz, ReadoutForm::Samples, 7, 7, "0"},
      {k1GHz, ReadoutForm::Frequency, 101, 100, ""},
      {k1GHz, ReadoutForm::Frequency, 100, 102, "500.MHz"},
      {k1GHz, ReadoutForm::Frequency, 1100, 100, "1.MHz"},
      {k1GHz, ReadoutForm::Frequency, 5, 5, "----"},
      {k500kHz, ReadoutForm::Frequency, 1, 0, "500.KHz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << int(c.form) << ", " << c.a << " - " << c.b);
    use(c.rate);
    const std::optional<QString> text = display::TimeDeltaText(c.a, c.b, c.form);
    // Must stop the test on a mismatch, since *c.text below is valid only if both sides hold a
    // text.
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) {
      EXPECT_EQ(text->toStdString(), *c.text);
    }
  }
}

TEST_F(ValueTexts, ReadoutsLeaveTheirWorkValues) {
  use(k1GHz);
  display::TimeDeltaText(100, 150, ReadoutForm::Time);
  EXPECT_EQ(shared().RefValue, 1000);
  // 50 samples of 1000 ps; the sign of 100 - 150 is not kept here, though the text shows it.
  EXPECT_EQ(shared().TimeDeltaPs, 50000);
  display::TimeDeltaText(100, 103, ReadoutForm::Frequency);
  EXPECT_EQ(shared().SampleDelta, 3);
  EXPECT_EQ(shared().TimeDeltaPs, 50000) << "only the time form sets it";
}

}  // namespace
