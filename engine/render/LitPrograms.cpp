/*
 * Compiles variants of the lit shader on demand and keeps them in a table that owns them, so
 * callers get plain pointers that last as long as this object.
 */
#include "engine/render/LitPrograms.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/ShaderSources.h"

namespace spokes {

const Shader* LitPrograms::Get(int shadowMaps, int shadowTaps) {
  // For example, Get(5, 9) uses slot [2][1]: two maps, four taps.
  const auto maps = static_cast<size_t>(std::clamp(shadowMaps, 0, 2));
  const size_t taps = shadowTaps > 1 ? 1 : 0;
  std::unique_ptr<Shader>& program = programs_[maps][taps];
  // A failed slot returns nullptr at once instead of compiling and logging again on each call.
  if (program || failed_[maps][taps]) return program.get();
  namespace S = ShaderSources;
  const int tapCount = taps ? 4 : 1;
  const std::string vertex = S::LitVariant(S::kLitVertex, static_cast<int>(maps), tapCount);
  const std::string fragment = S::LitVariant(S::kLitFragment, static_cast<int>(maps), tapCount);
  std::string error;
  program = Shader::Create("lit", vertex.c_str(), fragment.c_str(), error);
  if (!program) {
    failed_[maps][taps] = true;
    Log::Error("LitPrograms: the lit program for {} shadow map(s), {} tap(s) failed: {}", maps,
               tapCount, error);
  }
  return program.get();
}

}  // namespace spokes
