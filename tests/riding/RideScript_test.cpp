/*
 * Covers the text form of a ride, TIME:BUTTONS entries separated by semicolons, from parsing to
 * looking up the buttons held at a given time. Parse returns a script, or nothing plus a message
 * in `error`. Button sets are bit masks, with 0 for none.
 */
#include "riding/RideScript.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

// A step takes effect exactly at its time, so 3.99 still gives the first step and 4 the second;
// the last one holds without end. The space after the first semicolon must be accepted.
TEST(RideScript, HoldsEachStepsButtonsFromItsTimeUntilTheNext) {
  std::string error;
  auto script = RideScript::Parse("0:forward; 4:forward+right;8:backward;12:none", error);
  ASSERT_TRUE(script) << error;
  struct Case {
    double time;
    unsigned buttons;
  };
  const Case cases[] = {{0, kRideForward},
                        {3.99, kRideForward},
                        {4, kRideForward | kRideRight},
                        {8, kRideBackward},
                        {11.5, kRideBackward},
                        {12, 0},
                        {100, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(script->ButtonsAt(c.time), c.buttons)
        << RideButtonNames(c.buttons) << " at " << c.time;
}

TEST(RideScript, NothingIsHeldBeforeTheFirstStepOrInAnEmptyScript) {
  std::string error;
  auto late = RideScript::Parse("2.5:left", error);
  ASSERT_TRUE(late) << error;
  EXPECT_EQ(late->ButtonsAt(2.4), 0u);
  EXPECT_EQ(late->ButtonsAt(2.5), unsigned{kRideLeft});
  auto empty = RideScript::Parse("  ", error);
  ASSERT_TRUE(empty) << error;
  EXPECT_TRUE(empty->steps().empty());
}

// Equal times are refused as well as falling ones. `mentions` is matched as a part of the message,
// so the wording around it may change.
TEST(RideScript, RejectsBadScriptsNamingTheEntry) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"forward", "'forward' needs the form TIME:BUTTONS"},
      {"x:forward", "the time must be a number"},
      {"-1:forward", "0 or more"},
      {"nan:forward", "the time must be a number"},
      {"0:jump", "unknown button 'jump'"},
      {"0:forward+", "unknown button ''"},
      {"0:", "unknown button ''"},
      {"4:forward;2:none", "'2:none': times must increase"},
      {"1:forward;1:left", "times must increase"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(RideScript::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
  }
}

// Names come out joined by a plus sign, in the same spelling that Parse reads.
TEST(RideScript, NamesButtonSets) {
  EXPECT_EQ(RideButtonNames(0), "none");
  EXPECT_EQ(RideButtonNames(kRideForward | kRideLeft), "forward+left");
}

}  // namespace
}  // namespace spokes
