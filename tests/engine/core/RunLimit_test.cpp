// Run limits count frames or unscaled time, so that a paused game still ends.
#include "engine/core/RunLimit.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

// With timeScale at 0 the engine's time stays at 0.0, so the limit can only end the loop by
// counting unscaled time.
TEST(RunLimit, APausedGameStillReachesItsSecondsAndFrames) {
  Engine engine;
  engine.time().timeScale = 0;
  const RunLimit seconds{.seconds = 0.5};
  const RunLimit frames{.frames = 10};
  int run = 0;
  // The cap of 1000 keeps a limit that is never reached from hanging the test. At 1/60 s a frame,
  // 0.5 s must be reached after exactly 30 frames.
  while (!seconds.Reached(engine.time(), run) && run < 1000) {
    engine.Frame(1.0 / 60.0);
    ++run;
  }
  EXPECT_EQ(run, 30);
  EXPECT_EQ(engine.time().time, 0.0) << "no game time passed";
  // A frame limit is judged by the count passed in, not by the engine's own: 30 frames have run by
  // now, yet 9 is still below the limit of 10.
  EXPECT_TRUE(frames.Reached(engine.time(), 10));
  EXPECT_FALSE(frames.Reached(engine.time(), 9));
  EXPECT_FALSE(RunLimit{}.any());
}

TEST(EngineRunSeconds, EndsWhileTheGameIsPaused) {
  Engine engine;
  engine.time().timeScale = 0;
  engine.RunSeconds(1.0);
  EXPECT_EQ(engine.time().frameCount, 60u);
  // The count carries on from the first call: 60 frames, then 0.5 s more at 1/60 s gives 90, not
  // 75.
  engine.time().timeScale = 2;  // scaled time does not shorten it either
  engine.RunSeconds(0.5);
  EXPECT_EQ(engine.time().frameCount, 90u);
}

TEST(EngineRunSeconds, RefusesTimesThatWouldNeverEnd) {
  Engine engine;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double seconds, frame;
  };
  for (const Case c : {Case{kNaN, 1.0 / 60}, Case{kInf, 1.0 / 60}, Case{-1, 1.0 / 60}, Case{1, 0},
                       Case{1, -0.1}, Case{1, kNaN}}) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s in frames of " << c.frame << " s");
    LogCapture errors;
    engine.RunSeconds(c.seconds, c.frame);
    EXPECT_EQ(engine.time().frameCount, 0u);
    EXPECT_TRUE(errors.Contains("RunSeconds"));
  }
}

}  // namespace
}  // namespace spokes
