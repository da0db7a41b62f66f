/*
 * Holds key-framed tracks and works out their values at a given moment. Playback first turns
 * running seconds into clip time with LocalTime, then asks Sample for each track's value; Sample
 * finds the two keys around that time and blends them in the track's interpolation mode. Problems
 * checks the data beforehand, and Sample relies on the key order it verifies, because the lookup
 * is a binary search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void ClipKey::Fields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("value", value);
  v.Field("inTangent", inTangent);
  v.Field("outTangent", outTangent);
}

void ClipTrack::Fields(FieldVisitor& v) {
  v.Field("bone", bone);
  v.Field("property", property);
  v.Field("interpolation", interpolation);
  v.Field("keys", keys);
}

void ClipEvent::Fields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("function", function);
}

void AnimationClip::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("length", length);
  v.Field("loop", loop);
  v.Field("tracks", tracks);
  v.Field("events", events);
}

// Returns a reference, so the case without an object needs a static empty string that outlives the
// call.
const std::string& AnimationClip::clipName() const {
  static const std::string none;
  return gameObject() ? gameObject()->name : none;
}

ClipProperty AnimationClip::PropertyOf(const ClipTrack& t) {
  if (t.property == "position") return ClipProperty::Position;
  if (t.property == "scale") return ClipProperty::Scale;
  return ClipProperty::Rotation;
}

ClipInterpolation AnimationClip::InterpolationOf(const ClipTrack& t) {
  if (t.interpolation == "smooth") return ClipInterpolation::Smooth;
  if (t.interpolation == "tangents") return ClipInterpolation::Tangents;
  return ClipInterpolation::Linear;
}

std::vector<std::string> AnimationClip::Problems() const {
  std::vector<std::string> out;
  // Written as a negated comparison so that a NaN length is reported too.
  if (!(length > 0) || !std::isfinite(length)) out.push_back("field 'length': must be above 0");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& t = tracks[i];
    const std::string where = "field 'tracks[" + std::to_string(i) + "]";
    if (t.property != "position" && t.property != "rotation" && t.property != "scale")
      out.push_back(where + ".property': '" + t.property + "' is not position, rotation or scale");
    if (t.interpolation != "linear" && t.interpolation != "smooth" && t.interpolation != "tangents")
      out.push_back(where + ".interpolation': '" + t.interpolation +
                    "' is not linear, smooth or tangents");
    if (t.keys.empty()) out.push_back(where + ".keys': a track needs at least one key");
    for (size_t k = 0; k < t.keys.size(); ++k) {
      const ClipKey& key = t.keys[k];
      const bool finite = std::isfinite(key.time) && std::isfinite(key.value.x) &&
                          std::isfinite(key.value.y) && std::isfinite(key.value.z);
      if (!finite) out.push_back(where + ".keys[" + std::to_string(k) + "]': not a finite number");
      // Only a step backwards is reported. Two keys may share a time, which makes the value jump
      // there.
      if (k > 0 && key.time < t.keys[k - 1].time)
        out.push_back(where + ".keys[" + std::to_string(k) + "].time': keys must be in time order");
    }
  }
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].function.empty())
      out.push_back("field 'events[" + std::to_string(i) + "].function': empty");
  return out;
}

// With a length of 2, 5 seconds give 1 when looping and 2 when not; exactly 4 seconds wrap to 0,
// the start of the next pass.
float AnimationClip::LocalTime(float seconds) const {
  if (!(length > 0)) return 0;
  if (seconds <= 0) return 0;
  if (!loop) return std::min(seconds, length);
  return std::fmod(seconds, length);
}

namespace {

// Slope of a smooth track at key i: from its neighbours, one-sided at the ends.
Vector3 SmoothSlope(const std::vector<ClipKey>& keys, size_t i) {
  // For keys at 0, 0.5 and 1 seconds with values 4, 8 and 4, the first slope is (8 - 4) / 0.5 = 8
  // and the middle one (4 - 4) / 1 = 0. A single key, or neighbours at one time, gives a zero
  // slope instead of a division by zero.
  const size_t lo = i == 0 ? 0 : i - 1;
  const size_t hi = std::min(i + 1, keys.size() - 1);
  const float dt = keys[hi].time - keys[lo].time;
  return dt > 0 ? (keys[hi].value - keys[lo].value) / dt : Vector3(0);
}

}  // namespace

Vector3 AnimationClip::Sample(size_t index, float time) const {
  if (index >= tracks.size()) return Vector3(0);
  const ClipTrack& track = tracks[index];
  const auto& keys = track.keys;
  if (keys.empty()) return Vector3(0);
  // Outside its keys a track holds the nearest end value. These two returns also guarantee a key
  // on either side of time for the search below.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than time. It cannot be the first key or the end of the
  // list, so i1 - 1 and i1 are both valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
  const size_t i1 = static_cast<size_t>(next - keys.begin());
  const size_t i0 = i1 - 1;
  const ClipKey& a = keys[i0];
  const ClipKey& b = keys[i1];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (time - a.time) / span;
  const ClipInterpolation mode = InterpolationOf(track);
  if (mode == ClipInterpolation::Linear) return a.value + (b.value - a.value) * s;
  const Vector3 m0 = mode == ClipInterpolation::Smooth ? SmoothSlope(keys, i0) : a.outTangent;
  const Vector3 m1 = mode == ClipInterpolation::Smooth ? SmoothSlope(keys, i1) : b.inTangent;
  // Cubic Hermite segment.
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are values per second, so they are scaled by span to fit s, which runs from 0 to 1.
  // Halfway between 4 and 8 over 0.5 seconds, with slopes 8 and 0, the result is 2 + 0.5 + 4 =
  // 6.5, where linear gives 6.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * m0 + h01 * b.value + h11 * span * m1;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AnimationClip);
