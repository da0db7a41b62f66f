/*
 * Drives an SDL window backend with hand-built events and checks what reaches the game: held
 * input, focus and quit state, fullscreen, the debug overlay, and the size and pixels of drawn
 * frames. Events go straight into EventPump::Handle, so no keyboard, mouse or desktop is needed,
 * and SDL's offscreen driver normally takes the place of a display. The driver is chosen through
 * the environment, which must be set before CreateWindowedBackend runs. Application, Screen and
 * QualitySettings keep process-wide state, so what one test changes has to be put back for the
 * next.
 */
#include "engine/platform/WindowedBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace spokes {
namespace {

// Sets (or clears, with nullptr) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, because the pointer from getenv may not survive the setenv below. Empty old_
    // means the variable was not set, which differs from being set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer until the destructor uses it again, so the name must outlive this
  // object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// With no driver forced and neither an X nor a Wayland display named, creation has to return null
// with a readable reason, and must not leave a RenderSystem registered in the engine.
TEST(WindowedBackend, WithoutADisplayItSaysSoInsteadOfRunningInvisibly) {
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv x("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  Engine engine;
  std::string error;
  EXPECT_EQ(CreateWindowedBackend(engine, WindowOptions{}, error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_EQ(engine.GetSystem<RenderSystem>(), nullptr) << "nothing half set up is left behind";
}

// Engines made after a window has gone (the next test, a headless ride) lay out for the
// headless size, not for the last window's.
TEST(WindowedBackend, TheWindowSizeGoesWithTheWindow) {
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  {
    Engine engine;
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    // Creating a backend applies options.quality to the global setting, so passing the current
    // level leaves it unchanged for later tests.
    options.quality = QualitySettings::GetQualityLevel();
    std::string error;
    auto backend = CreateWindowedBackend(engine, options, error);
    if (!backend) GTEST_SKIP() << "no OpenGL context: " << error;
    ASSERT_EQ(Screen::width(), backend->window().drawableSize().x);
    // Without this the checks after the block could pass on a width that had been 1280 all along.
    ASSERT_NE(Screen::width(), 1280);
  }
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
}

// A key press as SDL would deliver it. Everything not set here stays zero, so the event does not
// count as an auto-repeat.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// Gives each test an engine with one scene and a 320 x 180 offscreen window. Members are destroyed
// in reverse order, so the backend goes while the engine it was built on still exists, and the
// driver variable is restored last.
class Windowed : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    options.quality = 3;
    backend = CreateWindowedBackend(engine, options, error);
    // Skipping here keeps the test body from running with a null backend; TearDown still runs.
    if (!backend) GTEST_SKIP() << "no OpenGL context: " << error;
  }
  void TearDown() override { QualitySettings::SetQualityLevel(1); }

  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  Engine engine;
  Scene& scene = engine.CreateScene("Test");
  std::string error;
  std::unique_ptr<WindowedBackend> backend;
};

TEST_F(Windowed, RunsTheSceneAndSavesTheLastFrame) {
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(Screen::width(), backend->window().drawableSize().x);
  // GameObject::Create is given no scene, so the active one is chosen before any object is made.
  engine.SetActiveScene(scene);
  GameObject* cam = GameObject::Create("Camera");
  // Camera and box share x = 0 and y = 1, which puts the box in the centre of the picture, where
  // the pixel is read below.
  cam->transform()->SetPosition({0, 1, -4});
  cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({40, 20, 0});
  sun->AddComponent<Light>();
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition({0, 1, 0});
  auto* r = box->AddComponent<MeshRenderer>();
  r->mesh.shape = "box";
  r->material = std::make_shared<Material>(Color(0.9f, 0.1f, 0.1f));
  engine.RunFrames(5);
  EXPECT_GT(engine.GetSystem<RenderSystem>()->stats().triangles, 0);

  auto file = std::filesystem::temp_directory_path() / "spokes-windowed-test.png";
  // A picture left by an earlier run must not be mistaken for this one.
  std::filesystem::remove(file);
  ASSERT_TRUE(backend->SaveScreenshot(file, error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels fixes the layout at four bytes a pixel, whatever the file itself holds.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  // Row 90, column 160: pixel 90 * 320 + 160 = 28960, so byte 115840.
  const unsigned char* mid = px + ((h / 2) * w + w / 2) * 4;
  // Red against blue rather than exact values: the material has 0.9 to 0.1, which leaves room for
  // lighting, while a grey or black pixel fails.
  EXPECT_GT(mid[0], 2 * mid[2]) << "the red box is in the middle";
  stbi_image_free(px);
}

TEST_F(Windowed, ClosingTheWindowAsksToQuit) {
  // The quit flag is static, so a request left by another test would make the last check
  // meaningless; the Reset at the end keeps this one from leaking in turn.
  Application::Reset();
  EXPECT_FALSE(backend->quitRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  backend->events().Handle(close);
  EXPECT_TRUE(backend->quitRequested());
  EXPECT_TRUE(Application::quitRequested()) << "the main loop stops on it";
  Application::Reset();
}

TEST_F(Windowed, KeysReachTheGameInput) {
  engine.RunFrames(1);
  backend->events().Handle(Key(SDLK_SPACE));
  // No frame runs after the event: the key reads as held as soon as Handle returns.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST_F(Windowed, LosingTheFocusLetsGoOfHeldInputAndTellsTheGame) {
  Application::Reset();
  std::vector<bool> told;
  // The callback refers to the local `told`, so the subscription must be gone before the test
  // returns; the Reset at the end drops it.
  Application::focusChanged().Subscribe(this, [&](bool focused) {
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow)) << "let go before the game hears of it";
    told.push_back(focused);
  });
  EventPump& events = backend->events();
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.fingerId = 1;
  events.Handle(Key(SDLK_UP));
  events.Handle(mouse);
  events.Handle(finger);
  Input::BeginFrame();
  Input::BeginFrame();  // held for a while now: nothing was pressed in this frame
  ASSERT_TRUE(Input::GetKey(KeyCode::UpArrow));
  ASSERT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);

  events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(Application::isFocused());
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow)) << "released, as if the key came up";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The touch is still listed, as Canceled, so the game can see it end instead of finding it gone.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

  events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // told once per change
  events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(Application::isFocused());
  // Three focus events but two calls: the repeated loss is not passed on.
  EXPECT_EQ(told, (std::vector<bool>{false, true}));

  finger.type = SDL_FINGERUP;  // the input's record of the finger goes
  events.Handle(finger);
  Application::Reset();
  // Proves that Reset removed the subscription made above.
  EXPECT_EQ(Application::focusChanged().count(), 0u);
}

TEST_F(Windowed, KeysToggleFullscreenAndTheDebugOverlay) {
  EventPump& events = backend->events();
  struct Case {
    const char* what;
    SDL_Event event;
    bool fullscreen, overlay;
  };
  // The steps build on each other in one window: each row gives the state after its event, so
  // Alt+Enter expects false because it undoes the F11 before it.
  const Case cases[] = {
      {"F11", Key(SDLK_F11), true, false},
      {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), false, false},
      {"Enter alone does nothing", Key(SDLK_RETURN), false, false},
      {"F1", Key(SDLK_F1), false, true},
      {"F1 again", Key(SDLK_F1), false, false},
  };
  for (const Case& c : cases) {
    events.Handle(c.event);
    EXPECT_EQ(backend->window().fullscreen(), c.fullscreen) << c.what;
    EXPECT_EQ(events.debugOverlayVisible(), c.overlay) << c.what;
  }
}

// SDL takes a fullscreen request as done and reports the screen's size as the window's, even where
// nothing carries it out (SDL's offscreen driver, an X server without a window manager). The game
// must keep drawing at the size the window really has, and get its old size back on leaving.
TEST(WindowedFullscreen, TheFrameFollowsTheWindowsRealSizeThroughFullscreenAndBack) {
  std::vector<const char*> drivers = {"offscreen"};
  // An X server without a window manager (xvfb-run) on request only: the X client libraries leave
  // allocations that the leak checker reports at exit.
  if (std::getenv("DISPLAY") && std::getenv("SPOKES_TEST_X11")) drivers.push_back("x11");
  for (const char* name : drivers) {
    SCOPED_TRACE(name);
    ScopedEnv driver("SDL_VIDEODRIVER", name);
    Engine engine;
    engine.SetActiveScene(engine.CreateScene("Test"));
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    std::string error;
    auto backend = CreateWindowedBackend(engine, options, error);
    if (!backend) {
      // A failure and not a skip, and not an ASSERT either: the next driver still gets its turn
      // and the quality level is still restored after the loop.
      ADD_FAILURE() << error;
      continue;
    }
    // Draws after the switch and returns the size of the frame read back, which is what was really
    // rendered and not what the window claims.
    auto frameSize = [&] {
      engine.RunFrames(2);
      std::vector<uint8_t> rgba;
      Vector2Int size;
      EXPECT_TRUE(engine.GetSystem<RenderSystem>()->renderer().ReadPixels(rgba, size));
      return size;
    };
    const Vector2Int windowed{320, 180};
    // The first press enters fullscreen and the second leaves it; the size rule is the same for
    // both.
    for (const char* step : {"F11", "F11 again"}) {
      SCOPED_TRACE(step);
      backend->events().Handle(Key(SDLK_F11));
      Vector2Int real = backend->window().drawableSize();
      EXPECT_EQ(frameSize(), real) << "drawn at the window's own size";
      EXPECT_EQ(Vector2Int(Screen::width(), Screen::height()), real);
    }
    EXPECT_FALSE(backend->window().fullscreen());
    EXPECT_EQ(backend->window().drawableSize(), windowed);
    int w = 0, h = 0;
    // Asked of SDL directly, since the backend could report the right size while SDL still
    // remembered the screen's.
    SDL_GetWindowSize(backend->window().sdlWindow(), &w, &h);
    EXPECT_EQ(Vector2Int(w, h), windowed) << "SDL has the old size back too";
  }
  QualitySettings::SetQualityLevel(1);
}

TEST_F(Windowed, EventsReachListenersAndTheOverlayDraws) {
  int keys = 0;
  backend->AddEventListener([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });
  backend->events().Handle(Key(SDLK_a));
  EXPECT_EQ(keys, 1);

  // No camera: the frame is black, so anything in the corner is the overlay's window.
  auto cornerBrightness = [&] {
    std::vector<uint8_t> rgba;
    Vector2Int size;
    EXPECT_TRUE(engine.GetSystem<RenderSystem>()->renderer().ReadPixels(rgba, size));
    int sum = 0;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 60; ++x) sum += rgba[(y * size.x + x) * 4 + 2];
    return sum;
  };
  engine.RunFrames(2);
  EXPECT_EQ(cornerBrightness(), 0);
  backend->events().SetDebugOverlayVisible(true);
  float speed = 3.5f;
  // The row reads `speed` when it is drawn, so `speed` is declared first and outlives the row.
  auto row = DebugPanel::AddRow("Bicycle", "speed", [&] { return std::to_string(speed); });
  engine.RunFrames(3);
  EXPECT_GT(cornerBrightness(), 1000) << "the debug window is drawn over the frame";
}

}  // namespace
}  // namespace spokes
