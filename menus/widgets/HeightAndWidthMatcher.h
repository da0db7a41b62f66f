#pragma once
// Makes a picture as wide as its parent is high, keeping its aspect: done once, on the first
// frame the image is there.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace spokes {

class HeightAndWidthMatcher : public Behaviour {
  SPOKES_COMPONENT(HeightAndWidthMatcher)
 public:
  bool done() const { return isSetted; }

  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  Ref<Image> _image;  // the image on the same object unless set
  bool isSetted = false;
};

}  // namespace spokes
