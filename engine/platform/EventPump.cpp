/*
 * Drains SDL's event queue and, for each event, first applies its effect on the window or the
 * application, then passes it to the game's input, then to the listeners in the order they were
 * added.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"

namespace spokes {

int EventPump::Poll() {
  int n = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Handle(e);
    ++n;
  }
  return n;
}

void EventPump::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestQuit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Vector2Int size = window_.drawableSize();
        Screen::SetSize(size.x, size.y);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys let go while another window has the focus never reach the game: drop them now.
        Input::state().ReleaseHeld();
        Application::SetFocused(false);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
      break;
    case SDL_KEYDOWN:
      // This break leaves only the switch: a held F11 toggles once, yet its repeats still reach
      // the input and the listeners.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11 ||
          (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
        window_.ToggleFullscreen();
      } else if (e.key.keysym.sym == SDLK_F1) {
        debugOverlay_ = !debugOverlay_;
      }
      break;
    default:
      break;
  }
  // The F1 toggle has already happened here, so a listener that checks debugOverlayVisible()
  // receives the press that shows the overlay but not the one that hides it.
  SdlInput::HandleEvent(e);
  for (const Listener& l : listeners_) l(e);
}

void EventPump::RequestQuit() {
  quitRequested_ = true;
  Application::Quit();  // the main loop stops on the application's quit request
}

}  // namespace spokes
