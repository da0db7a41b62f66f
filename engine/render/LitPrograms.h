#pragma once
// The lit program in each shadow set-up the presets use (no maps, one, far and near; one or four
// lookups), each compiled the first time a frame needs it. Separate programs rather than uniform
// switches, because the software renderer pays for every instruction in a program, skipped or not.
#include <array>
#include <memory>

#include "engine/render/Shader.h"

namespace spokes {

class LitPrograms {
 public:
  // shadowMaps: 0, 1 or 2 (clamped); shadowTaps: 1, or 4 for anything above 1. nullptr (logged
  // once) when the program does not compile.
  const Shader* Get(int shadowMaps, int shadowTaps);

 private:
  std::array<std::array<std::unique_ptr<Shader>, 2>, 3> programs_;
  std::array<std::array<bool, 2>, 3> failed_{};
};

}  // namespace spokes
