/*
 * Describes an animation graph to field visitors and checks it for mistakes that would keep it
 * from playing. Names are the links: transitions hold state names and conditions hold parameter
 * names, and FindState and FindParameter turn them into indices by linear scan. Problems uses the
 * same lookups to test those links and to spot duplicates, and gathers a message per mistake
 * instead of stopping at the first.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void AnimatorParameter::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("type", type);
  v.Field("defaultFloat", defaultFloat);
  v.Field("defaultBool", defaultBool);
}

void AnimatorState::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("clip", clip);
  v.Field("speed", speed);
}

void AnimatorCondition::Fields(FieldVisitor& v) {
  v.Field("parameter", parameter);
  v.Field("mode", mode);
  v.Field("threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
  v.Field("from", from);
  v.Field("to", to);
  v.Field("duration", duration);
  v.Field("hasExitTime", hasExitTime);
  v.Field("exitTime", exitTime);
  v.Field("conditions", conditions);
}

void AnimatorController::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("parameters", parameters);
  v.Field("states", states);
  v.Field("defaultState", defaultState);
  v.Field("transitions", transitions);
}

// The first match wins when two states share a name. Problems depends on that to detect
// duplicates.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> out;
  auto at = [](const char* list, size_t i, const char* field) {
    return std::string("field '") + list + "[" + std::to_string(i) + "]." + field + "': ";
  };
  for (size_t i = 0; i < parameters.size(); ++i) {
    const auto& p = parameters[i];
    if (p.type != "float" && p.type != "bool" && p.type != "trigger")
      out.push_back(at("parameters", i, "type") + "'" + p.type + "' is not float, bool or trigger");
    // A repeated name resolves to its first index: with "Speed" at 0 and 2, entry 2 looks up 0 and
    // is reported, while entry 0 passes.
    if (p.name.empty() || FindParameter(p.name) != static_cast<int>(i))
      out.push_back(at("parameters", i, "name") + "empty or used twice");
  }
  if (states.empty()) out.push_back("field 'states': a controller needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const auto& s = states[i];
    // "Any" is reserved because a transition's `from` uses it as a wildcard.
    if (s.name.empty() || s.name == "Any" || FindState(s.name) != static_cast<int>(i))
      out.push_back(at("states", i, "name") + "empty, \"Any\" or used twice");
    if (!s.clip) {
      out.push_back(at("states", i, "clip") + "no clip");
      // The clip is dereferenced below, so a state without one must stop here.
      continue;
    }
    for (const std::string& p : s.clip->Problems())
      out.push_back(at("states", i, "clip") + "clip '" + s.clip->clipName() + "', " + p);
  }
  if (!defaultState.empty() && FindState(defaultState) < 0)
    out.push_back("field 'defaultState': no state '" + defaultState + "'");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    // Only `from` may be "Any"; `to` gets no such exception, since a transition needs one definite
    // target.
    if (t.from != "Any" && FindState(t.from) < 0)
      out.push_back(at("transitions", i, "from") + "no state '" + t.from + "'");
    if (FindState(t.to) < 0) out.push_back(at("transitions", i, "to") + "no state '" + t.to + "'");
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      const auto& cond = t.conditions[c];
      const std::string where =
          "field 'transitions[" + std::to_string(i) + "].conditions[" + std::to_string(c) + "]': ";
      const int p = FindParameter(cond.parameter);
      if (p < 0) {
        out.push_back(where + "no parameter '" + cond.parameter + "'");
        // Without this, the -1 would be cast to a huge index into parameters just below.
        continue;
      }
      // Bool and trigger parameters take the same modes, so one flag is enough. A parameter of
      // unknown type counts as not float here, and can thus draw a second message from a condition
      // using "greater".
      const bool isFloat = parameters[static_cast<size_t>(p)].type == "float";
      const bool floatMode = cond.mode == "greater" || cond.mode == "less";
      const bool boolMode = cond.mode == "if" || cond.mode == "ifNot";
      // The unknown mode is tested first: it leaves floatMode false, so the mismatch test alone
      // would let it pass on a bool parameter.
      if (!floatMode && !boolMode)
        out.push_back(where + "mode '" + cond.mode + "' is not greater, less, if or ifNot");
      else if (floatMode != isFloat)
        out.push_back(where + "mode '" + cond.mode + "' does not fit parameter '" + cond.parameter +
                      "'");
    }
  }
  return out;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AnimatorController);
