#pragma once
// Text in the world that always faces the camera (names over riders, signs), centred on its
// object's position.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class TextMesh : public Component {
  SPOKES_COMPONENT(TextMesh)
 public:
  ~TextMesh() override;

  std::string text;
  Color color{};
  float characterSize = 0.5f;  // height of one line, metres

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace spokes
