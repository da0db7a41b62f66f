#pragma once
// The triangles of an image: a plain or pictured rectangle, optionally shrunk to the picture's
// aspect ratio, and optionally only partly filled (progress bars, rating stars, radial timers).
#include <optional>

#include "engine/math/MathTypes.h"
#include "engine/ui/UiMesh.h"

namespace spokes {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

struct ImageShape {
  Vector2 rectMin{0, 0};  // local units, y up
  Vector2 rectSize{0, 0};
  Vector2 pivot{0.5f, 0.5f};  // where a preserved-aspect picture keeps its place
  Color color{};
  Vector2 pictureSize{0, 0};  // pixels; zero for a plain rectangle
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // clamped to 0..1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial only
};

class ImageMesh {
 public:
  static void Build(const ImageShape& shape, UiMesh& out);

  struct Rect {
    Vector2 min, size;
  };
  // The part of the rectangle the picture covers (all of it unless the aspect is preserved).
  static Rect DrawnRect(const ImageShape& shape);
  // Picture coordinates (0..1, origin top-left) under a local point; none outside the picture.
  static std::optional<Vector2> PictureUv(const ImageShape& shape, Vector2 local);

  static float ClampFill(float amount);  // 0..1; NaN counts as empty
};

}  // namespace spokes
