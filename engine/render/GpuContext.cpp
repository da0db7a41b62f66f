/*
 * Identifies the live OpenGL context by a number that rises with each successful Begin, so a later
 * context does not get an earlier one's number. End sets the current number to 0, and
 * EglSurfaceSize and rendererName check for that before asking EGL or GL.
 */
#include "engine/render/GpuContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace spokes::GpuContext {

namespace {
uint64_t gLastGeneration = 0;
uint64_t gCurrent = 0;
}  // namespace

uint64_t Begin(std::string& error) {
  int version = epoxy_gl_version();
  // epoxy reports major times ten plus minor, so 3.3 is 33.
  if (version < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return 0;
  }
  gCurrent = ++gLastGeneration;
  return gCurrent;
}

void End() {
  gCurrent = 0;
}

uint64_t current() {
  return gCurrent;
}

bool EglSurfaceSize(int& width, int& height) {
  if (gCurrent == 0 || eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint w = 0, h = 0;
  if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
      !eglQuerySurface(display, surface, EGL_HEIGHT, &h))
    return false;
  // Written only once both queries succeed; on false the caller's values are untouched.
  width = w;
  height = h;
  return true;
}

std::string rendererName() {
  if (gCurrent == 0) return {};
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace spokes::GpuContext
