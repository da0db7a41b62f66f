#include "engine/platform/WindowedBackend.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/FrameTimer.h"
#include "engine/input/SdlInput.h"
#include "engine/log/Log.h"
#include "engine/platform/DebugGui.h"
#include "engine/platform/EventPump.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

namespace spokes {

using Clock = std::chrono::steady_clock;

// Everything that lives as long as the window: shared by the app's handle and the engine's
// systems, so neither outlives the window it uses.
struct WindowedSession : RenderOutput {
  ~WindowedSession() override {
    if (inputStarted) SdlInput::Shutdown();
    Screen::Reset();  // a later engine in this process (a test, a headless ride) sees no window
  }

  std::unique_ptr<Window> window;
  bool inputStarted = false;  // controllers and tilt opened on the window's SDL
  std::unique_ptr<EventPump> events;
  std::unique_ptr<DebugGui> gui;  // nullptr when ImGui could not start (the game runs without)
  FrameTimer timer;
  Clock::time_point frameStart{};
  RenderSystem* renderSystem = nullptr;  // owned by the engine

  Vector2Int drawableSize() const override { return window->drawableSize(); }

  void DrawOnTop(Renderer& renderer) override {
    if (!gui || !events->debugOverlayVisible()) return;
    gui->BeginFrame();
    DebugOverlay::Draw(timer, renderer.stats());
    renderer.BindFrameTarget();
    gui->EndFrame();
  }

  void Present() override { window->Swap(); }

  void StartFrame() {
    Clock::time_point now = Clock::now();
    if (frameStart != Clock::time_point{}) {
      // The swap comes during the next frame's drawing: the render system times the whole step.
      timer.AddFrame(std::chrono::duration<double, std::milli>(now - frameStart).count(),
                     renderSystem ? renderSystem->lastDrawMilliseconds() : 0);
    }
    frameStart = now;
    events->Poll();
  }
};

namespace {

// Frame phase 1: the window's events.
class PlatformSystem : public EngineSystem {
 public:
  explicit PlatformSystem(std::shared_ptr<WindowedSession> s) : session_(std::move(s)) {}
  void OnInputPoll() override { session_->StartFrame(); }

 private:
  std::shared_ptr<WindowedSession> session_;
};

}  // namespace

WindowedBackend::WindowedBackend(std::shared_ptr<WindowedSession> session)
    : session_(std::move(session)) {}
WindowedBackend::~WindowedBackend() = default;

bool WindowedBackend::quitRequested() const {
  return session_->events->quitRequested();
}
void WindowedBackend::RequestQuit() {
  session_->events->RequestQuit();
}
Window& WindowedBackend::window() const {
  return *session_->window;
}
EventPump& WindowedBackend::events() const {
  return *session_->events;
}

void WindowedBackend::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  session_->events->AddListener(std::move(listener));
}

void WindowedBackend::KeepShownFrames() {
  if (session_->renderSystem) session_->renderSystem->renderer().SetKeepShownFrames(true);
}

bool WindowedBackend::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  Engine* engine = Engine::CurrentOrNull();
  RenderSystem* rs = engine ? engine->GetSystem<RenderSystem>() : nullptr;
  if (!rs || rs != session_->renderSystem) {
    error = "the window's renderer is gone, so there is no frame to save to " + file.string();
    return false;
  }
  return Screenshot::Save(rs->renderer(), file, error);
}

std::unique_ptr<WindowedBackend> CreateWindowedBackend(Engine& engine, const WindowOptions& options,
                                                       std::string& error) {
  auto session = std::make_shared<WindowedSession>();
  session->window = Window::Create(options, error);
  if (!session->window) return nullptr;
  auto renderer = Renderer::Create(error);
  if (!renderer) return nullptr;
  if (!QualitySettings::SetQualityLevel(options.quality)) {
    Log::Warn("quality level {} does not exist; using {}", options.quality,
              QualitySettings::GetQualityLevel());
  }
  Vector2Int size = session->window->drawableSize();
  Screen::SetSize(size.x, size.y);
  session->events = std::make_unique<EventPump>(*session->window);
  session->inputStarted = true;
  SdlInput::Init();  // logs and goes on with keyboard and mouse when controllers are unavailable
  std::string guiError;
  session->gui = DebugGui::Create(*session->window, guiError);
  if (!session->gui) Log::Warn("debug overlay unavailable: {}", guiError);
  if (session->gui) {
    DebugGui* gui = session->gui.get();
    EventPump* events = session->events.get();
    session->events->AddListener([gui, events](const SDL_Event& e) {
      if (events->debugOverlayVisible()) gui->HandleEvent(e);
    });
  }
  Log::Info("window {}x{} on {} ({})", size.x, size.y, session->window->videoDriver(),
            session->window->glRenderer());
  engine.AddSystem(std::make_unique<PlatformSystem>(session));
  session->renderSystem =
      engine.AddSystem(std::make_unique<RenderSystem>(std::move(renderer), session));
  return std::make_unique<WindowedBackend>(session);
}

}  // namespace spokes
