// What the quality presets buy in the picture: smoothed edges and shadows of thin parts.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

#include "engine/math/Euler.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "tests/engine/render/OffscreenGl.h"

namespace spokes {
namespace {

using spokes::testing::Grab;
using spokes::testing::OffscreenGl;
using spokes::testing::Picture;

float Brightness(Color c) {
  return (c.r + c.g + c.b) / 3;
}

class RenderQuality : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
  }
  Picture Draw(const RenderFrame& frame, const QualityPreset& quality) {
    gl.renderer->Render(frame, gl.size(), quality);
    return Grab(*gl.renderer);
  }

  OffscreenGl gl{320, 240};
  std::shared_ptr<Mesh> box = Shapes::Box({1, 1, 1});
  Material white{Color(1, 1, 1)};
  Material grass{Color(0.2f, 0.7f, 0.2f)};
};

TEST_F(RenderQuality, HighAndTheEdgeFilterSmoothTheStaircaseOfASlantedEdge) {
  // A grey slab tilted 20 degrees over black: without smoothing every pixel is one or the other.
  RenderFrame frame;
  frame.camera.position = {0, 0, -5};
  frame.camera.skybox = false;
  frame.camera.backgroundColor = Color::Black();
  Matrix4x4 slab = glm::scale(glm::rotate(Matrix4x4(1), glm::radians(20.0f), Vector3(0, 0, 1)),
                              Vector3(8, 1.5f, 0.1f));
  frame.meshes.push_back({box.get(), &white, slab});

  QualityPreset plain = QualitySettings::Preset(3);
  plain.msaaSamples = 1;
  QualityPreset filteredFullSize = QualitySettings::Preset(1);
  filteredFullSize.resolutionScale = 1;  // only the filter can blend pixels here
  filteredFullSize.edgeFilter = true;
  struct Case {
    const char* name;
    QualityPreset quality;
    bool smoothed;
  } cases[] = {
      {"no smoothing", plain, false},
      {"medium", QualitySettings::Preset(1), false},
      {"high", QualitySettings::Preset(3), true},
      {"the edge filter", filteredFullSize, true},
  };
  for (const Case& c : cases) {
    Picture p = Draw(frame, c.quality);
    float full = Brightness(p.AtFraction(0.5f, 0.5f));
    ASSERT_GT(full, 0.2f) << c.name << ": the slab is in the middle";
    int between = 0;
    for (int y = 0; y < p.size.y; ++y)
      for (int x = 0; x < p.size.x; ++x) {
        float b = Brightness(p.At(x, y)) / full;
        between += b > 0.15f && b < 0.85f;
      }
    // The two long edges cross the picture: about 2 x 340 edge pixels.
    if (c.smoothed) {
      EXPECT_GT(between, 300) << c.name;
    } else {
      EXPECT_LT(between, 20) << c.name;
    }
  }
}

TEST_F(RenderQuality, TheEdgeFilterLeavesUprightEdgesSharpAndInPlace) {
  // An upright grey square over black, at full size: only the filter could blend its pixels, and
  // along a straight upright or level edge there is no staircase to even out.
  RenderFrame frame;
  frame.camera.position = {0, 0, -5};
  frame.camera.skybox = false;
  frame.camera.backgroundColor = Color::Black();
  frame.meshes.push_back({box.get(), &white, glm::scale(Matrix4x4(1), Vector3(2, 2, 0.1f))});
  QualityPreset unfiltered = QualitySettings::Preset(1);
  unfiltered.resolutionScale = 1;
  unfiltered.edgeFilter = false;
  QualityPreset filtered = unfiltered;
  filtered.edgeFilter = true;
  Picture sharp = Draw(frame, unfiltered);
  Picture p = Draw(frame, filtered);
  float full = Brightness(p.AtFraction(0.5f, 0.5f));
  ASSERT_GT(full, 0.2f) << "the square is in the middle";
  int changed = 0, between = 0;
  for (int y = 0; y < p.size.y; ++y)
    for (int x = 0; x < p.size.x; ++x) {
      float b = Brightness(p.At(x, y));
      changed += std::abs(b - Brightness(sharp.At(x, y))) > 0.05f;
      between += b > 0.15f * full && b < 0.85f * full;
    }
  // Its outline is some 4 x 100 pixels; a filter smearing it would change a few hundred. The
  // four corners may soften.
  EXPECT_LT(changed, 16);
  EXPECT_LT(between, 16);
}

TEST_F(RenderQuality, AThinPoleNearTheCameraCastsItsShadowAtMediumAndHigh) {
  // A 3 cm pole behind the camera; the sun, low behind it, lays the pole's shadow along the
  // ground in front of the camera, as a bicycle's tubes and tyres are laid beside the bicycle.
  RenderFrame frame;
  frame.camera.position = {0, 1.5f, -4};
  frame.camera.rotation = Euler(20, 0, 0);
  frame.light.enabled = true;
  frame.light.direction = glm::normalize(Vector3(0, -0.6f, 1));
  frame.meshes.push_back(
      {box.get(), &grass,
       glm::scale(glm::translate(Matrix4x4(1), {0, -0.1f, 0}), {200, 0.2f, 200})});
  RenderFrame withPole = frame;
  withPole.meshes.push_back(
      {box.get(), &white,
       glm::scale(glm::translate(Matrix4x4(1), {0.5f, 2.5f, -6}), {0.03f, 5, 0.03f})});
  for (int level : {1, 3}) {
    const QualityPreset& quality = QualitySettings::Preset(level);
    Picture open = Draw(frame, quality);
    Picture shaded = Draw(withPole, quality);
    int darker = 0;
    for (int y = 0; y < open.size.y; ++y)
      for (int x = 0; x < open.size.x; ++x)
        darker += Brightness(shaded.At(x, y)) < 0.8f * Brightness(open.At(x, y));
    // Some 4 m of shadow, a pixel or two wide, run up the picture.
    EXPECT_GT(darker, 80) << quality.name;
  }
}

}  // namespace
}  // namespace spokes
