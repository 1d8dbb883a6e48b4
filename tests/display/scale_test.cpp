/*
 * Checks the two helpers that turn scale settings into a voltage scale. One joins a coarse and a
 * fine step into ScaleOut, the other looks up an input's ScaleCode and sets VoltScale. Both pass
 * their results through the shared program state, so each case opens its own StateScope and fills
 * the output with a marker first, which shows when a helper leaves it alone.
 */
#include "display/scale.h"

#include "state/program_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(ScaleHelpers, CombineScaleCodeOfFineAndCoarseSteps) {
  struct Case {
    int coarse, fine, out;
  };
  constexpr int kUnchanged = -77;
  // For coarse 1 to 3 the result is 3 * coarse + fine with fine from 0 to 7, so 2 and 7 give 13.
  // Steps outside those ranges leave ScaleOut as it was.
  const std::vector<Case> cases = {
      {0, 0, 0}, {0, 9, 9}, {0, -3, -3},   // coarse 0 takes the fine step as it is
      {1, 0, 3}, {1, 7, 10}, {2, 7, 13}, {3, 4, 13}, {3, 7, 16},
      {4, 1, kUnchanged}, {-1, 1, kUnchanged}, {2, 8, kUnchanged}, {1, -1, kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "coarse " << c.coarse << ", fine " << c.fine);
    StateScope scope;
    shared().ScaleOut = kUnchanged;
    shared().ScaleCoarse = c.coarse;
    shared().ScaleFine = c.fine;
    display::CombineScaleCode();
    EXPECT_EQ(shared().ScaleOut, c.out);
  }
}

TEST(ScaleHelpers, SetChannelScaleFollowsTheOneTwoFiveSeries) {
  struct Case {
    int input, code;
    double volts;
  };
  constexpr double kBefore = 123;
  // Three codes make a decade: code 10 is 3 * 3 + 1, so 800 * 1000 = 800000. Codes 17 and 255
  // change nothing, while inputs 36, 37 and 39 give 50000 whatever code they hold here.
  const std::vector<Case> cases = {
      {0, 0, 400},     {0, 1, 800},   {0, 2, 2000},    {0, 6, 40000},  {50, 10, 800000},
      {0, 16, 8e7},    {0, 17, kBefore}, {1, 255, kBefore},
      {36, 0, 50000},  {37, 17, 50000}, {39, 16, 50000}, {35, 0, 400}, {40, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << ", code " << c.code);
    StateScope scope;
    shared().VoltScale = kBefore;
    shared().ScaleCode(c.input) = std::uint8_t(c.code);
    display::SetChannelScale(c.input);
    EXPECT_EQ(shared().VoltScale, c.volts);
  }
}

// The subscript fails before VoltScale is written, so the old value survives the exception.
TEST(ScaleHelpers, AnInputOutsideTheTableIsASubscriptError) {
  StateScope scope;
  shared().VoltScale = 5;
  EXPECT_THROW(display::SetChannelScale(51), std::out_of_range);
  EXPECT_THROW(display::SetChannelScale(-1), std::out_of_range);
  EXPECT_EQ(shared().VoltScale, 5);
}

}  // namespace
