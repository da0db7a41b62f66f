/*
 * Draws one debug window with frame timings, engine time, render counts and the rows supplied by
 * DebugPanel.
 */
#include "engine/debug/DebugOverlay.h"

#include <imgui.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/debug/FrameTimer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"

namespace spokes::DebugOverlay {

void Draw(const FrameTimer& timer, const RenderStats& stats) {
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  // Begin returns false when the window is collapsed or fully clipped, yet ImGui still requires
  // the matching End.
  if (!ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  ImGui::Text("%.0f fps   frame %.2f ms", timer.framesPerSecond(), timer.frameMs());
  ImGui::Text("simulation %.2f ms   drawing %.2f ms", timer.simulationMs(), timer.drawMs());
  // The Time functions read the current engine, so this line is left out when there is none.
  if (Engine::CurrentOrNull()) {
    ImGui::Text("time %.2f s   frame %llu   scale %.2f", Time::time(),
                static_cast<unsigned long long>(Time::frameCount()), Time::timeScale());
  }
  ImGui::Text("quality %s   draws %d   triangles %d   culled %d   particles %d",
              QualitySettings::current().name.c_str(), stats.drawCalls, stats.triangles,
              stats.culled, stats.particles);
  std::string section;
  for (const DebugPanel::Row& row : DebugPanel::rows()) {
    // A heading appears whenever the section differs from the previous row's, so rows must arrive
    // grouped: sections A, A, B give two headings, but A, B, A give three.
    if (row.section != section) {
      section = row.section;
      ImGui::Separator();
      ImGui::TextUnformatted(section.c_str());
    }
    std::string value = DebugPanel::ValueOf(row);
    ImGui::Text("  %s: %s", row.label.c_str(), value.c_str());
  }
  ImGui::End();
}

}  // namespace spokes::DebugOverlay
