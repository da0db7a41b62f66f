#pragma once
// AnimationClip: key-framed local poses of the bones of a skeleton, written by hand in a template
// file (content/resources/...). The clip's name is its object's name. Each track moves one
// property of one bone, named by its path below the animated skeleton ("Hips/Spine/Chest"):
//   {"bone": "Hips", "property": "rotation", "interpolation": "smooth",
//    "keys": [{"time": 0, "value": [4, 0, 0]}, {"time": 0.5, "value": [8, 0, 0]}]}
// Rotations are Euler degrees (x, y, z), positions metres, scales factors. Between two keys a
// track runs "linear", "smooth" (tangents taken from the neighbouring keys) or "tangents" (each
// key's inTangent and outTangent, value per second). Events call an operation by name on the
// animated object's components when playback passes their time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class FieldVisitor;

struct ClipKey {
  float time = 0;
  Vector3 value{0, 0, 0};
  Vector3 inTangent{0, 0, 0};
  Vector3 outTangent{0, 0, 0};
  void Fields(FieldVisitor& v);
};

enum class ClipProperty { Position, Rotation, Scale };
enum class ClipInterpolation { Linear, Smooth, Tangents };

struct ClipTrack {
  std::string bone;                   // path below the skeleton root; "" is the root itself
  std::string property = "rotation";  // "position", "rotation" or "scale"
  std::string interpolation = "linear";
  std::vector<ClipKey> keys;  // in time order
  void Fields(FieldVisitor& v);
};

struct ClipEvent {
  float time = 0;
  std::string function;  // an operation registered on a component of the animated object
  void Fields(FieldVisitor& v);
};

class AnimationClip : public Component {
  SPOKES_COMPONENT(AnimationClip)
 public:
  float length = 1;  // seconds
  bool loop = true;  // otherwise the last pose holds once the clip has played
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  void Fields(FieldVisitor& v) override;

  const std::string& clipName() const;
  // Every problem of the clip's data ("track 2: unknown property 'rotaton'"); empty when sound.
  std::vector<std::string> Problems() const;
  // Playback time of `seconds` since the clip began: wrapped when looping, else held at the end.
  float LocalTime(float seconds) const;
  // The value of track `index` at clip time `time` (a track without keys gives zero).
  Vector3 Sample(size_t index, float time) const;
  // Parsed property and interpolation of a track (Rotation / Linear for unknown spellings).
  static ClipProperty PropertyOf(const ClipTrack& t);
  static ClipInterpolation InterpolationOf(const ClipTrack& t);
};

}  // namespace spokes
