#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>

#include "engine/math/Euler.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/OffscreenGl.h"

namespace spokes {
namespace {

using spokes::testing::Grab;
using spokes::testing::OffscreenGl;
using spokes::testing::Picture;

std::string Show(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool IsRed(Color c) {
  return c.r > 0.45f && c.g < 0.25f && c.b < 0.25f;
}

// A camera 6 m behind the origin at eye height, looking along +z, over green ground, with the sun
// shining from behind the camera.
class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
    frame.camera.position = {0, 1, -6};
    frame.light.enabled = true;
    frame.light.direction = glm::normalize(Vector3(0.2f, -0.6f, 1));
    frame.light.shadows = false;
    ground = Shapes::Box({200, 0.2f, 200});
    cube = Shapes::Box({1, 1, 1});
    Add(ground.get(), &grass, glm::translate(Matrix4x4(1), Vector3(0, -0.1f, 0)));
  }
  MeshDraw& Add(const Mesh* mesh, const Material* material, const Matrix4x4& model) {
    frame.meshes.push_back({mesh, material, model});
    return frame.meshes.back();
  }
  Picture Draw(int quality = 1) {
    gl.renderer->Render(frame, gl.size(), QualitySettings::Preset(quality));
    return Grab(*gl.renderer);
  }

  OffscreenGl gl;
  RenderFrame frame;
  std::shared_ptr<Mesh> ground, cube;
  Material grass{Color(0.2f, 0.7f, 0.2f)};
  Material red{Color(0.9f, 0.05f, 0.05f)};
};

TEST_F(RenderScene, RedBoxInTheMiddleSkyAboveGroundBelow) {
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  Picture p = Draw();
  ASSERT_EQ(p.size, gl.size());
  Color middle = p.AtFraction(0.5f, 0.5f), top = p.AtFraction(0.5f, 0.02f),
        bottom = p.AtFraction(0.5f, 0.98f);
  EXPECT_TRUE(IsRed(middle)) << Show(middle);
  EXPECT_GT(top.b, top.r) << "blue sky at the top " << Show(top);
  EXPECT_GT(bottom.g, bottom.r + 0.1f) << "green ground at the bottom " << Show(bottom);
  EXPECT_GT(bottom.g, bottom.b + 0.1f) << Show(bottom);
}

TEST_F(RenderScene, GameRightIsScreenRightAndUpIsUp) {
  // Red at +x, nothing at -x; then red at +y above the horizon.
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(2, 1, 0)));
  Picture p = Draw();
  EXPECT_TRUE(IsRed(p.AtFraction(0.5f + 0.28f, 0.5f))) << Show(p.AtFraction(0.78f, 0.5f));
  EXPECT_FALSE(IsRed(p.AtFraction(0.5f - 0.28f, 0.5f)));

  frame.meshes.back().model = glm::translate(Matrix4x4(1), Vector3(0, 3, 0));
  p = Draw();
  EXPECT_TRUE(IsRed(p.AtFraction(0.5f, 0.5f - 0.27f))) << Show(p.AtFraction(0.5f, 0.23f));
  EXPECT_FALSE(IsRed(p.AtFraction(0.5f, 0.5f)));
}

TEST_F(RenderScene, CopiesOfOneMeshDrawnTogetherEachStandWhereTheirObjectIs) {
  // Five cubes of one mesh, drawn as one batch of copies but for the blue one in the middle: each
  // copy at its own place, in its own colour, the gaps between them left as ground.
  Material blue{Color(0.05f, 0.1f, 0.9f)};
  for (float x : {-2.0f, -1.0f, 1.0f, 2.0f})
    Add(cube.get(), &red,
        glm::scale(glm::translate(Matrix4x4(1), Vector3(x, 0.5f, 0)), Vector3(0.4f)));
  Add(cube.get(), &blue,
      glm::scale(glm::translate(Matrix4x4(1), Vector3(0, 0.5f, 0)), Vector3(0.4f)));
  Picture p = Draw();
  Matrix4x4 view = CameraMath::View(frame.camera.position, frame.camera.rotation);
  Matrix4x4 projection =
      CameraMath::Perspective(frame.camera.fieldOfView, float(p.size.x) / float(p.size.y),
                              frame.camera.nearClipPlane, frame.camera.farClipPlane);
  auto at = [&](float x) {
    Vector3 s = CameraMath::WorldToScreen(view, projection, Vector2(p.size), {x, 0.5f, -0.2f});
    return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  for (float x : {-2.0f, -1.0f, 1.0f, 2.0f}) EXPECT_TRUE(IsRed(at(x))) << x << " " << Show(at(x));
  Color middle = at(0);
  EXPECT_GT(middle.b, middle.r + 0.2f) << Show(middle);
  for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) EXPECT_FALSE(IsRed(at(x))) << x << " " << Show(at(x));
}

TEST_F(RenderScene, TheSunLightsTheFacesTurnedToItAndCullsTheBackOnes) {
  // Sun from behind the camera: the cube's near face is lit; the faces behind it must not show
  // through (they would if the wrong winding were culled) and only get ambient light.
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  Color lit = Draw().AtFraction(0.5f, 0.5f);
  frame.light.direction = glm::normalize(Vector3(0.2f, -0.6f, -1));  // now from behind the cube
  Color dark = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_GT(lit.r, dark.r + 0.3f) << Show(lit) << " vs " << Show(dark);
  frame.light.direction = glm::normalize(Vector3(0.2f, -0.6f, 1));
  frame.meshes.back().model =
      glm::scale(glm::translate(Matrix4x4(1), Vector3(0, 1, 0)), Vector3(-1, 1, 1));
  Color mirrored = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_NEAR(mirrored.r, lit.r, 0.05f) << "a mirrored object is still drawn from the outside";
}

TEST_F(RenderScene, FogFadesFarObjectsToTheFogColour) {
  Add(cube.get(), &red, glm::scale(glm::translate(Matrix4x4(1), Vector3(0, 8, 200)), Vector3(40)));
  frame.camera.farClipPlane = 1000;
  Color clear = Draw().AtFraction(0.5f, 0.45f);
  EXPECT_TRUE(IsRed(clear)) << "without fog the far box is red " << Show(clear);
  frame.environment.fog = true;
  frame.environment.fogColor = Color(0.6f, 0.6f, 0.65f);
  frame.environment.fogStartDistance = 10;
  frame.environment.fogEndDistance = 150;
  Picture p = Draw();
  Color foggy = p.AtFraction(0.5f, 0.45f);
  EXPECT_NEAR(foggy.r, 0.6f, 0.03f) << Show(foggy);
  EXPECT_NEAR(foggy.g, 0.6f, 0.03f) << Show(foggy);
  // The ground slab is one face 200 m wide, its corners deep in fog; the ground at the
  // camera's feet is not.
  Color near = p.AtFraction(0.5f, 0.98f);
  EXPECT_GT(near.g, near.r + 0.2f) << Show(near);
}

TEST_F(RenderScene, ChangingASharedMaterialRecoloursEveryObjectUsingIt) {
  Material mud(Color(0.9f, 0.05f, 0.05f));
  Add(cube.get(), &mud, glm::translate(Matrix4x4(1), Vector3(-1.5f, 1, 0)));
  Add(cube.get(), &mud, glm::translate(Matrix4x4(1), Vector3(1.5f, 1, 0)));
  Picture before = Draw();
  EXPECT_TRUE(IsRed(before.AtFraction(0.29f, 0.5f)));
  EXPECT_TRUE(IsRed(before.AtFraction(0.71f, 0.5f)));
  mud.color = Color(0.05f, 0.05f, 0.9f);
  Picture after = Draw();
  for (float x : {0.29f, 0.71f}) {
    Color c = after.AtFraction(x, 0.5f);
    EXPECT_GT(c.b, 0.45f) << Show(c);
    EXPECT_LT(c.r, 0.25f) << Show(c);
  }
}

TEST_F(RenderScene, MaterialAlphaBlendsAndZeroHidesTheSurface) {
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  Material coat(Color(0.0f, 0.0f, 1.0f, 0.0f));  // a mud layer with no mud on it yet
  Add(cube.get(), &coat,
      glm::scale(glm::translate(Matrix4x4(1), Vector3(0, 1, -0.2f)), Vector3(1.3f)));
  Color hidden = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_TRUE(IsRed(hidden)) << Show(hidden);
  coat.color.a = 0.5f;
  Color half = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_GT(half.b, 0.3f) << Show(half);
  EXPECT_GT(half.r, 0.2f) << "the red box still shows through " << Show(half);
}

TEST_F(RenderScene, ObjectsCastShadowsWhenTheQualityHasThem) {
  // Sun straight down; a slab floats over the ground to the right of the view's middle.
  frame.light.direction = Vector3(0, -1, 0);
  frame.light.shadows = true;
  frame.camera.position = {0, 4, -8};
  frame.camera.rotation = Euler(25, 0, 0);
  Add(cube.get(), &red,
      glm::scale(glm::translate(Matrix4x4(1), Vector3(3, 2, 0)), Vector3(2, 0.2f, 2)));
  // The ground straight under the slab, found by projecting its centre.
  Vector3 s = CameraMath::WorldToScreen(
      CameraMath::View(frame.camera.position, frame.camera.rotation),
      CameraMath::Perspective(60, float(gl.size().x) / gl.size().y, 0.3f, 1000), Vector2(gl.size()),
      Vector3(3, 0, 0.9f));
  const Picture plain = Draw(0);
  const Color underPlain = plain.At(int(s.x), int(s.y));
  const Color awayPlain = plain.AtFraction(0.15f, 0.85f);
  // Each quality draws its shadows its own way (one map or two, one lookup or four); ground that
  // does not take shadows stays lit under the slab in every one.
  struct Case {
    int quality;
    bool groundReceives;
  } cases[] = {{1, true}, {3, true}, {1, false}, {3, false}};
  for (const Case& c : cases) {
    frame.meshes.front().receiveShadows = c.groundReceives;
    const Picture shadowed = Draw(c.quality);
    const std::string name = QualitySettings::Preset(c.quality).name +
                             (c.groundReceives ? "" : ", ground without shadows");
    Color under = shadowed.At(int(s.x), int(s.y));
    if (c.groundReceives) {
      EXPECT_LT(under.g, underPlain.g - 0.15f)
          << name << ": " << Show(under) << " vs " << Show(underPlain);
    } else {
      EXPECT_NEAR(under.g, underPlain.g, 0.05f) << name << ": " << Show(under);
    }
    Color away = shadowed.AtFraction(0.15f, 0.85f);
    EXPECT_NEAR(away.g, awayPlain.g, 0.05f) << name << ": open ground stays lit";
  }
}

TEST_F(RenderScene, AScaledDownSceneStillFillsTheWindow) {
  // The player's resolution scale draws the scene smaller and scales it up, filtered or not.
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  for (bool filtered : {false, true}) {
    QualityPreset quality = QualitySettings::Preset(0);
    quality.resolutionScale = 0.5f;
    quality.edgeFilter = filtered;
    gl.renderer->Render(frame, gl.size(), quality);
    Picture p = Grab(*gl.renderer);
    EXPECT_EQ(p.size, gl.size());
    EXPECT_TRUE(IsRed(p.AtFraction(0.5f, 0.5f))) << filtered;
    EXPECT_GT(p.AtFraction(0.5f, 0.02f).b, 0.5f) << filtered;
  }
}

TEST_F(RenderScene, ParticlesAndTextShowInFrontOfTheCamera) {
  ParticlePreset puff = *ParticleEmitter::FindPreset("dust");
  puff.colors = {Color(1, 0, 1, 1)};
  puff.emitBox = {0.5f, 0.5f, 0.1f};
  puff.emitOffset = {0, 0, 0};
  puff.fadeIn = 0;
  puff.rate = 500;
  ParticleEmitter e(puff);
  e.Play();
  e.Simulate(0.2f, glm::translate(Matrix4x4(1), Vector3(0, 1, -2)), 1);
  frame.particles.push_back(&e);
  Color c = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_GT(c.r, 0.5f) << Show(c);
  EXPECT_GT(c.b, 0.4f) << "magenta dust " << Show(c);

  frame.particles.clear();
  frame.texts.push_back({"HHHH", {0, 1, -3}, Color(1, 1, 0, 1), 1.0f});
  Picture p = Draw();
  int yellow = 0;
  for (int x = 0; x < p.size.x; ++x) {
    Color k = p.At(x, p.size.y / 2);
    if (k.r > 0.8f && k.g > 0.8f && k.b < 0.3f) ++yellow;
  }
  EXPECT_GT(yellow, 10) << "the text's letters cross the middle row";
}

TEST_F(RenderScene, OverlayDrawsOnTopInWindowPixelsWithinItsClip) {
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  Draw();
  Color blue(0, 0, 1, 1);
  std::vector<Vertex2D> quad = {{{0, 0}, {0, 0}, blue},
                                {{40, 0}, {1, 0}, blue},
                                {{40, 30}, {1, 1}, blue},
                                {{0, 30}, {0, 1}, blue}};
  std::vector<Draw2DBatch> batches = {
      {quad, {0, 1, 2, 0, 2, 3}, nullptr, std::nullopt},
      {quad, {0, 1, 2, 0, 2, 3}, nullptr, Rect{0, 0, 10, 10}},  // drawn again, clipped
  };
  for (Vertex2D& v : batches[1].vertices) {
    v.position += Vector2(60, 60);
    v.color = Color(1, 1, 1, 0.5f);
  }
  gl.renderer->DrawOverlay(batches);
  Picture p = Grab(*gl.renderer);
  Color corner = p.At(5, 5);
  EXPECT_GT(corner.b, 0.9f) << Show(corner);
  EXPECT_LT(corner.r, 0.1f) << "top-left of the window " << Show(corner);
  EXPECT_TRUE(IsRed(p.At(78, 62))) << "the second quad lies outside its clip";
}

TEST_F(RenderScene, OverlayPlainColourAndAPictureShareOneDrawAndInvisibleBatchesCostNone) {
  Draw();
  const int drawsBefore = gl.renderer->stats().drawCalls;
  Texture yellow(1, 1, Color(1, 1, 0, 1));
  auto quad = [](Vector2 at, Color c) {
    std::vector<Vertex2D> v = {{at, {0, 0}, c},
                               {at + Vector2(20, 0), {1, 0}, c},
                               {at + Vector2(20, 20), {1, 1}, c},
                               {at + Vector2(0, 20), {0, 1}, c}};
    return v;
  };
  const std::vector<uint32_t> faces = {0, 1, 2, 0, 2, 3};
  const Color white(1, 1, 1, 1), blue(0, 0, 1, 1);
  std::vector<Draw2DBatch> batches = {
      {quad({0, 0}, Color(1, 1, 1, 0)), faces, nullptr, std::nullopt},  // covers the others
      {quad({0, 0}, blue), faces, nullptr, std::nullopt},
      {quad({30, 0}, white), faces, &yellow, std::nullopt},
      {quad({60, 0}, blue), faces, nullptr, std::nullopt},
  };
  for (Vertex2D& v : batches[0].vertices) v.position *= 10.0f;
  gl.renderer->DrawOverlay(batches);
  EXPECT_EQ(gl.renderer->stats().drawCalls - drawsBefore, 1);
  Picture p = Grab(*gl.renderer);
  for (int x : {10, 70}) {
    Color c = p.At(x, 10);
    EXPECT_TRUE(c.b > 0.9f && c.r < 0.1f && c.g < 0.1f) << "plain blue at x " << x << Show(c);
  }
  Color c = p.At(40, 10);
  EXPECT_TRUE(c.r > 0.9f && c.g > 0.9f && c.b < 0.1f) << "the picture's yellow " << Show(c);
}

TEST_F(RenderScene, ScreenshotWritesTheLastFrameAsPng) {
  Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  Draw();
  auto file = std::filesystem::temp_directory_path() / "spokes-render-test" / "shot.png";
  std::filesystem::remove(file);
  std::string error;
  ASSERT_TRUE(Screenshot::Save(*gl.renderer, file, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Vector2Int(w, h), gl.size());
  const unsigned char* mid = data + ((h / 2) * w + w / 2) * 4;
  EXPECT_GT(mid[0], 110);
  EXPECT_LT(mid[1], 70);
  stbi_image_free(data);
  EXPECT_FALSE(Screenshot::Save(*gl.renderer, "/proc/no-such-dir/shot.png", error));
}

// A finished frame is handed to the driver at once but shown only once the next frame has done
// its work up to the shadow maps, so the rasterizer works on it meanwhile.
TEST_F(RenderScene, AFinishedFrameIsShownBeforeTheNextOneDrawsIntoTheWindow) {
  Material blue{Color(0.05f, 0.1f, 0.9f)};
  MeshDraw& box = Add(cube.get(), &red, glm::translate(Matrix4x4(1), Vector3(0, 1, 0)));
  gl.renderer->SetKeepShownFrames(true);  // each frame is copied as its swap begins
  std::vector<Color> shown;               // the middle of the picture at each swap
  auto swap = [&] { shown.push_back(Grab(*gl.renderer).AtFraction(0.5f, 0.5f)); };

  Draw();
  gl.renderer->Present(swap);
  EXPECT_TRUE(shown.empty()) << "not shown before the next frame's own work";
  EXPECT_TRUE(IsRed(Grab(*gl.renderer).AtFraction(0.5f, 0.5f))) << "readable while it waits";

  box.material = &blue;
  Draw();
  ASSERT_EQ(shown.size(), 1u) << "the next frame shows the last one";
  EXPECT_TRUE(IsRed(shown[0])) << "shown as it was, not with the next frame drawn over it "
                               << Show(shown[0]);
  gl.renderer->Present(swap);
  gl.renderer->ShowPendingFrame();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_GT(shown[1].b, 0.45f) << Show(shown[1]);
  const Color afterShowing = Grab(*gl.renderer).AtFraction(0.5f, 0.5f);
  EXPECT_GT(afterShowing.b, 0.45f) << "the shown frame reads back " << Show(afterShowing);
  gl.renderer->ShowPendingFrame();
  EXPECT_EQ(shown.size(), 2u) << "nothing was waiting";

  // A frame timed pass by pass is shown at once, its swap timed as its own present pass.
  gl.renderer->SetPassTiming(true);
  Draw();
  gl.renderer->Present(swap);
  gl.renderer->SetPassTiming(false);
  EXPECT_EQ(shown.size(), 3u);
  // A frame that is not followed by a drawn one is shown by the next Present.
  gl.renderer->Present(swap);
  gl.renderer->Present(swap);
  EXPECT_EQ(shown.size(), 4u);
  gl.renderer->ShowPendingFrame();
  EXPECT_EQ(shown.size(), 5u);
}

TEST(Renderer, ScreenshotBeforeTheFirstFrameFails) {
  OffscreenGl gl;
  if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
  std::string error;
  EXPECT_FALSE(Screenshot::Save(*gl.renderer, "/tmp/never.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;
}

}  // namespace
}  // namespace spokes
