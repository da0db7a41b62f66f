#include "gameplay/FinishGate.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void FinishGate::Start() {
  RaiseNext();
}

void FinishGate::Update() {
  // A checkpoint that was never there (a broken link) cannot be ridden through: pass it over.
  while (!Open() && (!checkPoints[passed] || !checkPoints[passed]->activeSelf())) {
    ++passed;
    RaiseNext();
  }
}

void FinishGate::RaiseNext() {
  for (int i = 0; i < static_cast<int>(checkPoints.size()); ++i)
    if (checkPoints[i]) checkPoints[i]->SetActive(i == passed);
}

void FinishGate::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("checkPoints", checkPoints);
  v.Field("passed", passed);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::FinishGate);
