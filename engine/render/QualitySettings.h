#pragma once
// The engine's graphics quality presets. The settings menu selects 0 (low), 1 (medium) or
// 3 (high); 2 looks like medium. Each preset sets the 3D resolution scale, the sun's shadows, the
// smoothing of jagged edges and how many particles the effects emit; the player's own scale of
// the 3D resolution applies on top.
#include <string>

namespace spokes {

struct QualityPreset {
  std::string name;
  float resolutionScale = 1;  // 3D scene resolution relative to the window (the UI stays sharp)
  int shadowMapSize = 0;      // 0 = no shadows
  float shadowDistance = 0;   // metres from the camera that get shadows
  float shadowNearDistance =
      0;                      // a second, sharper map up to here (the rider and bicycle); 0 = none
  int shadowFilterTaps = 1;   // samples per pixel for soft shadow edges
  float particleDensity = 1;  // multiplies emission rates and particle caps
  int msaaSamples = 1;        // multisampling of the 3D scene; 1 = none
  // A post-process that softens jagged edges (when not multisampled): a pass over the whole
  // window, which no preset pays for on the software renderer.
  bool edgeFilter = false;
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 4;  // levels 0..3
  // Selects a preset. A level outside 0..3 is refused (logged) and the current one stays.
  static bool SetQualityLevel(int level);
  static int GetQualityLevel();
  static const QualityPreset& current();
  static const QualityPreset& Preset(int level);  // level clamped to 0..3
  // The player's own scale of the 3D resolution on top of the preset's (0.5..1, clamped).
  static void SetResolutionScaleFactor(float factor);
  static float resolutionScaleFactor();
};

}  // namespace spokes
