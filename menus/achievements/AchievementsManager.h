#pragma once
// Holds the grid the achievements list is built into.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace spokes {

class AchievementsManager : public Behaviour {
  SPOKES_COMPONENT(AchievementsManager)
 public:
  Ref<Transform> achievementsGrid;  // the list's elements are created inside it

  // The registered manager, else the first one found in the loaded scenes (then registered).
  static AchievementsManager* Instance();

  void Back();  // hides the achievements panel (the manager's object)

  void Awake() override;  // registers, or removes itself when another one is registered
  void Fields(FieldVisitor& v) override;

 private:
  static inline Ref<AchievementsManager> instance;
};

}  // namespace spokes
