/*
 * Checks the shapes that images draw and the places where they accept touches. The mesh tests pass
 * a plain shape description to the builder and measure the area or bounds of the triangles, with
 * no engine running. The hit tests place real images on a canvas and tap them, comparing click
 * counts on a front and a back button to see which one took the touch.
 */
#include "engine/ui/Image.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/ImageMesh.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles would be counted twice and push the sum above the expected share.
float Area(const UiMesh& m) {
  float area = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector2 a = m.vertices[m.indices[i]].position;
    const Vector2 b = m.vertices[m.indices[i + 1]].position;
    const Vector2 c = m.vertices[m.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

struct Bounds {
  // Starts inside out, so the first vertex sets both corners.
  Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
Bounds BoundsOf(const UiMesh& m) {
  Bounds b;
  for (const Vertex2D& v : m.vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

// A 200 x 100 rect with y up. For linear fills origin 0 is the left or bottom edge and 1 the right
// or top. For the radial fill it picks one of four starting sides.
ImageShape Bar(FillMethod method, float amount, int origin = 0) {
  ImageShape s;
  s.rectMin = {0, 0};
  s.rectSize = {200, 100};
  s.fillMethod = method;
  s.fillAmount = amount;
  s.fillOrigin = origin;
  return s;
}

TEST(ImageMesh, LinearFillsCoverTheirShareFromTheirOrigin) {
  struct Case {
    const char* what;
    ImageShape shape;
    Vector2 min, max;
  };
  const Case cases[] = {
      {"horizontal from the left", Bar(FillMethod::Horizontal, 0.25f), {0, 0}, {50, 100}},
      {"horizontal from the right", Bar(FillMethod::Horizontal, 0.25f, 1), {150, 0}, {200, 100}},
      {"vertical from the bottom", Bar(FillMethod::Vertical, 0.4f), {0, 0}, {200, 40}},
      {"vertical from the top", Bar(FillMethod::Vertical, 0.4f, 1), {0, 60}, {200, 100}},
      {"over-full clamps to full", Bar(FillMethod::Horizontal, 1.7f), {0, 0}, {200, 100}},
      {"no fill ignores the amount", Bar(FillMethod::None, 0.1f), {0, 0}, {200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiMesh m;
    ImageMesh::Build(c.shape, m);
    // A linear fill stays a single quad, which is two triangles.
    ASSERT_EQ(m.indices.size(), 6u);
    const Bounds b = BoundsOf(m);
    EXPECT_EQ(b.min, c.min);
    EXPECT_EQ(b.max, c.max);
  }
}

TEST(ImageMesh, EmptyFillsDrawNothing) {
  // NaN compares false with everything, so a plain test for amounts at or below zero would let it
  // through.
  for (float amount : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    for (FillMethod method :
         {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
      UiMesh m;
      ImageMesh::Build(Bar(method, amount), m);
      EXPECT_TRUE(m.vertices.empty()) << amount << " " << static_cast<int>(method);
    }
  }
}

TEST(ImageMesh, RadialFillSweepsItsAngleAroundTheCentre) {
  // The sweep is an angle measured in the unit square: every eighth of the fill reaches the
  // next corner or edge middle, so those fills cover exactly their share of the picture; in
  // between, the edge point moves with the tangent of the angle.
  struct Case {
    float amount;
    float area;  // of a 100 x 100 picture
  };
  // The last case sweeps 36 degrees and stops short of the corner, giving a triangle with legs 50
  // and 50 * tan(36°), about 908 in area. An exact tenth would be 1000.
  const Case cases[] = {{0.125f, 1250}, {0.25f, 2500},
                        {0.5f, 5000},   {0.875f, 8750},
                        {1.0f, 10000},  {0.1f, 1250 * std::tan(glm::radians(36.0f))}};
  for (const Case& c : cases) {
    // On a square the covered area is the same for every starting side and direction, so one
    // expected number serves all eight combinations.
    for (int origin : {0, 1, 2, 3}) {
      for (bool clockwise : {true, false}) {
        SCOPED_TRACE(testing::Message() << c.amount << " origin " << origin << " cw " << clockwise);
        ImageShape s = Bar(FillMethod::Radial360, c.amount, origin);
        s.rectSize = {100, 100};
        s.fillClockwise = clockwise;
        UiMesh m;
        ImageMesh::Build(s, m);
        EXPECT_NEAR(Area(m), c.area, 0.5f);
      }
    }
  }
}

TEST(ImageMesh, RadialFillTurnsClockwiseFromTheTop) {
  // Origin 2 starts at the top. A quarter turn clockwise from there fills x and y from 50 to 100.
  ImageShape s = Bar(FillMethod::Radial360, 0.25f, 2);
  s.rectSize = {100, 100};
  UiMesh m;
  ImageMesh::Build(s, m);
  const Bounds b = BoundsOf(m);  // the top-right quarter, y up
  EXPECT_NEAR(b.min.x, 50, 1e-3f);
  EXPECT_NEAR(b.min.y, 50, 1e-3f);
  EXPECT_NEAR(b.max.x, 100, 1e-3f);
  EXPECT_NEAR(b.max.y, 100, 1e-3f);
}

TEST(ImageMesh, PreservedAspectShrinksThePictureAboutThePivot) {
  ImageShape s;
  s.rectSize = {200, 100};
  s.pictureSize = {50, 50};
  s.preserveAspect = true;
  s.pivot = {0.5f, 0.5f};
  UiMesh m;
  ImageMesh::Build(s, m);
  Bounds b = BoundsOf(m);
  // The 50 x 50 picture doubles to 100 x 100, limited by the height. The centred pivot splits the
  // spare 100 pixels of width into 50 on each side.
  EXPECT_EQ(b.min, Vector2(50, 0));
  EXPECT_EQ(b.max, Vector2(150, 100));
  // Picture coordinates run from the top-left of the picture as drawn.
  EXPECT_EQ(ImageMesh::PictureUv(s, {50, 100}), Vector2(0, 0));
  // Picture v runs down while rect y runs up, so the bottom-right corner (150, 0) maps to (1, 1).
  EXPECT_EQ(ImageMesh::PictureUv(s, {150, 0}), Vector2(1, 1));
  // x = 20 lies in the empty strip left of the picture, so there is no coordinate to return.
  EXPECT_FALSE(ImageMesh::PictureUv(s, {20, 50}).has_value());
}

TEST(Image, FillAmountAlwaysReadsWithinZeroToOne) {
  // The image needs an engine with a scene to be created in, though no frame is run.
  Engine engine;
  engine.CreateScene("S");
  Image* image = GameObject::Create("Bar")->AddComponent<Image>();
  struct Case {
    float set, expected;
  };
  for (const Case c : {Case{1.5f, 1}, Case{-0.2f, 0}, Case{0.42f, 0.42f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
  }
}

// A 2x1 picture: the left texel transparent, the right one opaque.
std::shared_ptr<Texture> HalfTransparent(uint8_t leftAlpha) {
  // Four bytes per texel with alpha last. Both texels are white, so only alpha tells them apart.
  return std::make_shared<Texture>(
      2, 1, std::vector<uint8_t>{255, 255, 255, leftAlpha, 255, 255, 255, 255});
}

class ImageHitTest : public UiTest {};

TEST_F(ImageHitTest, TransparentPixelsLetTouchesThroughToWhatIsBehind) {
  struct Case {
    const char* what;
    uint8_t leftAlpha;
    float threshold;
    bool useHook;
    bool leftHitsFront;
  };
  // Alpha 51 is 51 / 255 = 0.2, which meets the threshold, while 50 gives about 0.196 and misses.
  // A threshold of 0 turns the alpha test off, and the last case shows the hook rejecting a fully
  // opaque pixel.
  const Case cases[] = {
      {"fully transparent pixel", 0, 0.1f, false, false},
      {"alpha at the threshold hits", 51, 0.2f, false, true},
      {"alpha just under the threshold", 50, 0.2f, false, false},
      {"no threshold takes the whole rect", 0, 0, false, true},
      {"mask hook over a plain rect", 255, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made first, so it is drawn under the shaped image and catches what that lets through.
    GameObject* backObject = PlaceImage(canvas, "Behind", {640, 360}, {400, 400});
    auto* back = backObject->AddComponent<Button>();
    int backClicks = 0;
    back->AddListener([&] { ++backClicks; });
    GameObject* frontObject = PlaceImage(canvas, "Shaped", {640, 360}, {200, 100});
    auto* front = frontObject->AddComponent<Button>();
    int frontClicks = 0;
    front->AddListener([&] { ++frontClicks; });
    Image* picture = frontObject->GetComponent<Image>();
    picture->sprite = HalfTransparent(c.leftAlpha);
    picture->alphaHitTestMinimumThreshold = c.threshold;
    // Accepts only the right half, whatever the texture holds.
    if (c.useHook) picture->hitTestMask = [](Vector2 uv) { return uv.x >= 0.5f; };

    // The front image spans x from 540 to 740, so 590 is a quarter of the way across and 690 three
    // quarters.
    Tap(0, {590, 360});  // over the left half
    Frame();
    EXPECT_EQ(frontClicks, c.leftHitsFront ? 1 : 0);
    EXPECT_EQ(backClicks, c.leftHitsFront ? 0 : 1);
    Tap(0, {690, 360});  // the right half always hits the front
    Frame();
    // The counts carry over from the first tap, so the front gains one in every case.
    EXPECT_EQ(frontClicks, c.leftHitsFront ? 2 : 1);
    // The listeners refer to counters that end with this iteration. Hiding both objects keeps
    // later taps from reaching them.
    backObject->SetActive(false);
    frontObject->SetActive(false);
  }
}

TEST_F(ImageHitTest, MaskHookSeesCoordinatesFromTheBottomLeft) {
  GameObject* go = PlaceImage(canvas, "Shaped", {640, 360}, {200, 100});
  // Starts outside the 0 to 1 range, so the checks fail if the hook is not called.
  Vector2 seen{-1, -1};
  go->GetComponent<Image>()->hitTestMask = [&](Vector2 uv) {
    seen = uv;
    return true;
  };
  // The rect spans window y from 310 to 410. 385 is 25 above its bottom edge, so the hook sees
  // 0.25, where measuring from the top would give 0.75.
  EXPECT_EQ(ui->Raycast({590, 385}), go->GetComponent<Image>());  // left quarter, lower quarter
  EXPECT_NEAR(seen.x, 0.25f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace spokes::ui_test
