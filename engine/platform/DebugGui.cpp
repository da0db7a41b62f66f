/*
 * Starts the ImGui context, then the SDL backend, then the OpenGL one, and tears them down in
 * reverse; each frame's ImGui calls belong between BeginFrame and EndFrame.
 */
#include "engine/platform/DebugGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/platform/Window.h"

namespace spokes {

std::unique_ptr<DebugGui> DebugGui::Create(Window& window, std::string& error) {
  std::unique_ptr<DebugGui> gui(new DebugGui());
  IMGUI_CHECKVERSION();
  gui->context_ = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  gui->sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  if (!gui->sdlBackend_) {
    error = "the debug overlay's SDL backend did not start";
    return nullptr;
  }
  // GLSL 3.30 is the shader version that goes with the window's OpenGL 3.3 core context.
  gui->glBackend_ = ImGui_ImplOpenGL3_Init("#version 330");
  if (!gui->glBackend_) {
    error = "the debug overlay's OpenGL backend did not start";
    return nullptr;
  }
  return gui;
}

// Also runs when Create gives up halfway, so each flag limits the shutdown to what had started.
// The backends go before the context because their shutdown still uses it.
DebugGui::~DebugGui() {
  if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
  if (context_) ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

void DebugGui::HandleEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
}

void DebugGui::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void DebugGui::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace spokes
