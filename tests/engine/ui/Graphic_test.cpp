/*
 * Builds the mesh of a text element directly, without drawing a frame, and checks vertex positions
 * and colours in window pixels. The fixed-width font makes every coordinate easy to work out by
 * hand. A small mesh effect recolours vertices by height, which lets the tests see the order in
 * which the effect, the element's transform and the tint are applied.
 */
#include "engine/ui/Graphic.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/FixedWidthFont.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

// Black at the lowest vertex, white at the highest, by local height: a text gradient.
class HeightGradient : public Component, public IMeshModifier {
  SPOKES_COMPONENT(HeightGradient)
 public:
  void ModifyMesh(std::vector<Vertex2D>& vertices) override {
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex2D& v : vertices)
      lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
    for (Vertex2D& v : vertices) {
      // When all heights are equal the division would be 0 / 0, so every vertex becomes white
      // instead. With heights from -7 to 7, a vertex at 0 gets 0.5.
      const float t = hi > lo ? (v.position.y - lo) / (hi - lo) : 1;
      // Replaces the whole colour, alpha included, so nothing of the text's own red remains.
      v.color = {t, t, t, 1};
    }
  }
};

class GraphicTest : public UiTest {
 protected:
  GraphicTest() {
    GameObject* go = Place(canvas, "Title", {640, 360}, {300, 60});
    text = go->AddComponent<Text>();
    text->SetFontMetrics(&font);
    text->text = "ab";
    // Twice the font's pixel height of 10, so every font figure doubles: a glyph advances by 12
    // and its box is 10 x 14.
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 0, 0, 1};
  }
  UiMesh Build() {
    UiMesh m;
    text->BuildScreenMesh(m);
    return m;
  }
  testing_fonts::FixedWidthFont font;
  Text* text = nullptr;
};

TEST_F(GraphicTest, TextDrawsOneQuadPerVisibleGlyphInWindowPixels) {
  text->text = "a b";
  const UiMesh m = Build();
  // The space adds its advance but no quad, leaving two glyphs with four vertices and six indices
  // each.
  ASSERT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(m.indices.size(), 12u);
  // "a b" is 36 wide at size 20, centred on x = 640; glyph boxes are 10 wide and 14 tall.
  float left = 1e9f, right = -1e9f;
  for (const Vertex2D& v : m.vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    EXPECT_EQ(v.color, Color(1, 0, 0, 1));
  }
  EXPECT_FLOAT_EQ(left, 622);
  // The last glyph starts two advances in, at 646, and its box ends at 656. That is 2 short of the
  // full advance at 658.
  EXPECT_FLOAT_EQ(right, 622 + 24 + 10);
}

TEST_F(GraphicTest, MeshEffectRecoloursVerticesByLocalHeight) {
  auto* gradient = text->gameObject()->AddComponent<HeightGradient>();
  struct Case {
    const char* what;
    float rotation;
    bool enabled;
    Color upOnScreen, downOnScreen;
  };
  const Case cases[] = {
      {"upright", 0, true, {1, 1, 1, 1}, {0, 0, 0, 1}},
      {"upside down: the gradient turns with the element", 180, true, {0, 0, 0, 1}, {1, 1, 1, 1}},
      {"effect switched off", 0, false, {1, 0, 0, 1}, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text->transform()->SetLocalEulerAngles({0, 0, c.rotation});
    gradient->SetEnabled(c.enabled);
    const UiMesh m = Build();
    // The colours below are read through iterators, which an empty mesh would leave pointing at
    // the end.
    ASSERT_FALSE(m.vertices.empty());
    // Window y grows downwards, so the smallest y is the top vertex on screen.
    const auto [top, bottom] = std::minmax_element(
        m.vertices.begin(), m.vertices.end(),
        [](const Vertex2D& a, const Vertex2D& b) { return a.position.y < b.position.y; });
    EXPECT_EQ(top->color, c.upOnScreen);
    EXPECT_EQ(bottom->color, c.downOnScreen);
  }
}

TEST_F(GraphicTest, TintMultipliesAfterTheMeshEffect) {
  text->gameObject()->AddComponent<HeightGradient>();
  // The gradient writes alpha 1 and channels up to 1, so halving must come afterwards. A tint
  // applied first would be overwritten.
  text->SetTint({0.5f, 0.5f, 0.5f, 0.5f});
  for (const Vertex2D& v : Build().vertices) {
    EXPECT_LE(v.color.r, 0.5f);
    EXPECT_FLOAT_EQ(v.color.a, 0.5f);
  }
}

TEST_F(GraphicTest, PopInScaleGrowsAboutThePivot) {
  text->transform()->SetLocalScale({0.5f, 0.5f, 1});
  float left = 1e9f, right = -1e9f;
  for (const Vertex2D& v : Build().vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
  }
  // At full size the glyph boxes of "ab" span 628..650 (centred on its 24-wide advance).
  EXPECT_FLOAT_EQ(left, 640 - 12 * 0.5f);
  EXPECT_FLOAT_EQ(right, 640 + 10 * 0.5f);
}

}  // namespace

// The effect has no operations to call by name, so the type is registered without a method list.
SPOKES_REGISTER_COMPONENT(HeightGradient);

}  // namespace spokes::ui_test
