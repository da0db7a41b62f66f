#include "engine/render/QualitySettings.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spokes {

namespace {

const std::array<QualityPreset, QualitySettings::kLevelCount>& Presets() {
  // Every preset draws the scene at the window's size: on the software renderer a pass scaling
  // a smaller picture up to the window (or smoothing its edges) costs more than drawing every
  // pixel saves. Low trades shadows and particles for speed. Medium gives the first 22 m one
  // shadow map, sharp enough for thin parts (tyres, tubes) to cast. High multisamples, adds soft
  // shadows reaching further (the nearest 12 m in a sharper map of their own) and full particle
  // counts.
  static const std::array<QualityPreset, QualitySettings::kLevelCount> presets{{
      {"Low", 1.0f, 0, 0, 0, 1, 0.35f, 1, false},
      {"Medium", 1.0f, 1024, 22, 0, 1, 0.7f, 1, false},
      {"Medium", 1.0f, 1024, 22, 0, 1, 0.7f, 1, false},
      {"High", 1.0f, 2048, 70, 12, 4, 1.0f, 4, false},
  }};
  return presets;
}

int gLevel = 1;
float gScaleFactor = 1;

}  // namespace

bool QualitySettings::SetQualityLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    Log::Error("QualitySettings::SetQualityLevel({}): levels are 0 to {}; keeping {}", level,
               kLevelCount - 1, gLevel);
    return false;
  }
  gLevel = level;
  return true;
}

int QualitySettings::GetQualityLevel() {
  return gLevel;
}

const QualityPreset& QualitySettings::current() {
  return Presets()[gLevel];
}

void QualitySettings::SetResolutionScaleFactor(float factor) {
  gScaleFactor = std::isfinite(factor) ? std::clamp(factor, 0.5f, 1.0f) : 1.0f;
}

float QualitySettings::resolutionScaleFactor() {
  return gScaleFactor;
}

const QualityPreset& QualitySettings::Preset(int level) {
  return Presets()[std::clamp(level, 0, kLevelCount - 1)];
}

}  // namespace spokes
