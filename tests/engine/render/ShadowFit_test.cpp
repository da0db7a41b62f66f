/*
 * Checks where the sun's shadow matrix puts world points, with no picture drawn. Both tests
 * compute a fit from a camera and a sun direction and send points through ShadowClip into clip
 * space, where the map spans -1 to 1. One holds the view's corners against those limits; the other
 * compares the fits before and after a small camera slide.
 */
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include "engine/math/Euler.h"
#include "engine/render/RenderFrame.h"

namespace spokes {
namespace {

Vector3 ShadowClip(const ShadowFit& fit, Vector3 world) {
  Vector4 c = fit.viewProjection * Vector4(world, 1);
  return Vector3(c) / c.w;
}

TEST(ShadowFit, EverythingInViewWithinTheShadowDistanceLandsOnTheMap) {
  RenderCamera cam;
  cam.position = {5, 2, -3};
  cam.rotation = Euler(15, 40, 0);
  Vector3 sun = glm::normalize(Vector3(0.3f, -0.8f, 0.5f));
  ShadowFit fit = ShadowFit::Compute(cam, 16.0f / 9, sun, 45, 1024);
  // Half of a 60 degree upright field of view: 10 m out, a corner is 5.77 m up and 10.26 m
  // sideways.
  float tanY = std::tan(glm::radians(30.0f)), tanX = tanY * 16 / 9;
  for (float d : {0.3f, 10.0f, 45.0f}) {
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        Vector3 world = cam.position + cam.rotation * Vector3(sx * tanX * d, sy * tanY * d, d);
        Vector3 c = ShadowClip(fit, world);
        EXPECT_LE(std::abs(c.x), 1.0f) << "distance " << d;
        EXPECT_LE(std::abs(c.y), 1.0f) << "distance " << d;
        EXPECT_LE(std::abs(c.z), 1.0f) << "distance " << d;
      }
    }
  }
  // A tall caster between the sun and the view still lands in the depth range.
  Vector3 up = fit.center - sun * (fit.radius + 60);
  EXPECT_GE(ShadowClip(fit, up).z, -1.0f);
}

TEST(ShadowFit, MovesInWholeTexelsSoShadowEdgesStayStill) {
  RenderCamera cam;
  Vector3 sun = glm::normalize(Vector3(0.2f, -1, 0.4f));
  ShadowFit a = ShadowFit::Compute(cam, 1.5f, sun, 40, 1024);
  cam.position.x += 0.0137f;  // a small slide of the camera
  ShadowFit b = ShadowFit::Compute(cam, 1.5f, sun, 40, 1024);
  Vector3 p(3, 0, 12);
  Vector2 texelsA = (Vector2(ShadowClip(a, p)) * 0.5f + 0.5f) * 1024.0f;
  Vector2 texelsB = (Vector2(ShadowClip(b, p)) * 0.5f + 0.5f) * 1024.0f;
  // Clip 0 is texel 512. A whole-numbered shift keeps the point's place within its texel.
  Vector2 shift = texelsA - texelsB;
  EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
  EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
}

}  // namespace
}  // namespace spokes
