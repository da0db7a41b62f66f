#include "engine/render/QualitySettings.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spokes {

namespace {

const std::array<QualityPreset, QualitySettings::kLevelCount>& Presets() {
  // Low trades sharpness and shadows for speed on software rendering. Medium gives the first
  // 22 m one shadow map, sharp enough for thin parts (tyres, tubes) to cast, and smooths edges with
  // a cheap filter over the finished picture. High multisamples, adds soft shadows reaching
  // further (the nearest 12 m in a sharper map of their own) and full particle counts.
  static const std::array<QualityPreset, QualitySettings::kLevelCount> presets{{
      {"Low", 0.6f, 0, 0, 0, 1, 0.35f, 1, false},
      {"Medium", 0.67f, 1024, 22, 0, 1, 0.7f, 1, true},
      {"Medium", 0.67f, 1024, 22, 0, 1, 0.7f, 1, true},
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
