#pragma once
// Test fixture component that records every hook it receives, for order and condition tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace spokes::test {

// A shared log of "<name>.<hook>" entries.
std::vector<std::string>& HookLogEntries();

class HookLogger : public Behaviour {
  SPOKES_COMPONENT(HookLogger)
 public:
  std::string label = "c";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("label", label);
  }
  void Log(const char* hook) { HookLogEntries().push_back(label + "." + hook); }
};

}  // namespace spokes::test
