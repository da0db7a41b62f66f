#pragma once
// A two-colour gradient over a text or image: every vertex takes the blend from EndColor to
// StartColor by where it lies between the mesh's lowest and highest y (Vertical) or x
// (Horizontal), shifted by Offset. With the defaults a vertical gradient runs from black at the
// bottom to white at the top.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/MeshModifier.h"

namespace spokes {

class TextGradient2 : public Behaviour, public IMeshModifier {
  SPOKES_COMPONENT(TextGradient2)
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;
  float Offset = 0;  // positive shifts the blend toward EndColor

  void SetColors(Color start, Color end) {
    StartColor = start;
    EndColor = end;
  }
  void ModifyMesh(std::vector<Vertex2D>& vertices) override;
  void Fields(FieldVisitor& v) override;

  // The 8-bit-per-channel blend of two colours at t (0 gives a, 1 gives b), as 32-bit colours
  // blend.
  static Color Blend32(Color a, Color b, float t);

 private:
  Color StartColor = Color::White();
  Color EndColor = Color::Black();
};

}  // namespace spokes
