/*
 * Keeps one window size for the whole program in two plain ints; SetSize changes both or neither,
 * so the height stays positive and aspect never divides by zero.
 */
#include "engine/render/Screen.h"

namespace spokes::Screen {

namespace {
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;
int gWidth = kHeadlessWidth;
int gHeight = kHeadlessHeight;
}  // namespace

int width() {
  return gWidth;
}
int height() {
  return gHeight;
}
float aspect() {
  return static_cast<float>(gWidth) / static_cast<float>(gHeight);
}

void SetSize(int w, int h) {
  if (w <= 0 || h <= 0) return;  // minimised windows report 0; keep the last real size
  gWidth = w;
  gHeight = h;
}

void Reset() {
  gWidth = kHeadlessWidth;
  gHeight = kHeadlessHeight;
}

}  // namespace spokes::Screen
