#pragma once
// The debug overlay's window (Dear ImGui): the clock, frame times split into simulation and
// drawing, frames per second, what the renderer drew, and every DebugPanel row by section.
// Call between ImGui::NewFrame() and ImGui::Render(); the platform owns the ImGui backends.
namespace spokes {

class FrameTimer;
struct RenderStats;

namespace DebugOverlay {

void Draw(const FrameTimer& timer, const RenderStats& stats);

}  // namespace DebugOverlay

}  // namespace spokes
