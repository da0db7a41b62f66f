/*
 * Checks the quality presets and the selected level, which is static and so shared by every test
 * in the process. SetQualityLevel() picks one of the levels 0 to 3, and current() then refers to
 * the preset of that level. Any of the tried levels outside that range is refused with a log
 * message and leaves the selection alone.
 */
#include "engine/render/QualitySettings.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

// Remembers the level when built and puts it back when it goes out of scope, so a test that
// selects levels does not change what later tests start from.
struct RestoreQuality {
  int level = QualitySettings::GetQualityLevel();
  ~RestoreQuality() { QualitySettings::SetQualityLevel(level); }
};

TEST(QualitySettings, PresetsRiseFromLowToHigh) {
  const QualityPreset& low = QualitySettings::Preset(0);
  const QualityPreset& medium = QualitySettings::Preset(1);
  const QualityPreset& high = QualitySettings::Preset(3);
  EXPECT_LE(low.resolutionScale, medium.resolutionScale);
  EXPECT_LE(medium.resolutionScale, high.resolutionScale);
  EXPECT_EQ(high.resolutionScale, 1.0f) << "high draws every pixel";
  EXPECT_EQ(low.shadowMapSize, 0) << "low has no shadows";
  EXPECT_GT(medium.shadowMapSize, 0);
  EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
  EXPECT_GT(high.shadowDistance, medium.shadowDistance);
  EXPECT_LT(low.particleDensity, medium.particleDensity);
  EXPECT_LT(medium.particleDensity, high.particleDensity);
}

TEST(QualitySettings, LevelTwoLooksLikeMedium) {
  const QualityPreset& two = QualitySettings::Preset(2);
  const QualityPreset& medium = QualitySettings::Preset(1);
  EXPECT_EQ(two.resolutionScale, medium.resolutionScale);
  EXPECT_EQ(two.shadowMapSize, medium.shadowMapSize);
  EXPECT_EQ(two.particleDensity, medium.particleDensity);
}

TEST(QualitySettings, SelectsLevelsAndRefusesOthers) {
  RestoreQuality restore;
  for (int level : {0, 1, 2, 3}) {
    EXPECT_TRUE(QualitySettings::SetQualityLevel(level));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    // Comparing addresses asks for the very same preset object, not an equal copy.
    EXPECT_EQ(&QualitySettings::current(), &QualitySettings::Preset(level));
  }
  for (int bad : {-1, 4, 99}) {
    LogCapture errors;
    EXPECT_FALSE(QualitySettings::SetQualityLevel(bad)) << bad;
    EXPECT_TRUE(errors.Contains("SetQualityLevel(" + std::to_string(bad) + "): levels are 0 to 3"))
        << bad;
    // The loop above ended by selecting 3.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << "the last good level stays";
  }
}

}  // namespace
}  // namespace spokes
