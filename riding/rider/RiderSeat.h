#pragma once
// RiderSeat: puts a rider on a bicycle. On a child object of the bicycle template it copies the
// rider template below itself when woken, hangs the rider's hand and foot targets on the parts of
// this bicycle they must follow (grips, pedals), keeping the offsets written in the rider file,
// and dresses the rider in the bicycle's colours by swapping shared materials.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace spokes {

// A rider object (path below the rider's root) that rides on a part of the bicycle (path below
// the bicycle's root).
struct RiderMount {
  std::string rider;
  std::string bicycle;
  void Fields(FieldVisitor& v);
};

struct MaterialSwap {
  std::shared_ptr<Material> from, to;
  void Fields(FieldVisitor& v);
};

class RiderSeat : public Behaviour {
  SPOKES_COMPONENT(RiderSeat)
 public:
  Ref<GameObject> rider;  // the rider template
  std::vector<RiderMount> mounts;
  std::vector<MaterialSwap> colours;

  Ref<GameObject> seated;  // the rider's copy on this bicycle

  void Fields(FieldVisitor& v) override;
  void Awake() override;

 private:
  void Mount();
  void Dress();
};

}  // namespace spokes
