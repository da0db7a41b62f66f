/*
 * Lays a list of course pieces end to end and writes them out as scene objects, a racing line and
 * the area covered. Run carries a frame, a position with a heading, from piece to piece: Lay
 * builds the piece at its entry frame, fills `path_` and returns the exit frame. Coins and Track
 * then read `path_`, so they must follow Lay. A gap also reaches back to raise the speed of the
 * piece before it. Problems are collected as messages while laying goes on where it can, so one
 * pass can report several.
 */
#include "gameplay/levels/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "gameplay/levels/LevelLimits.h"
#include "gameplay/levels/LevelParts.h"

namespace spokes {

using SceneJson::Json;
using Type = CoursePiece::Type;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kCruise = 7;         // holding forward, most bicycles ride about this fast
constexpr float kBeamSpeed = 4;      // slow and steady on a beam
constexpr float kSlab = 0.4f;        // thickness of sloped slabs
constexpr float kOverlap = 0.02f;    // blocks reach a little into their neighbours: no seams
constexpr float kCoinHeight = 1.0f;  // above the deck, where the rider's body passes

float Degrees(float radians) {
  return radians * 180.0f / 3.14159265f;
}
float Radians(float degrees) {
  return degrees * 3.14159265f / 180.0f;
}

// Three significant digits, not three decimals: 12.345 becomes "12.3".
std::string Number(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}

// The take-off angle a piece leaves the deck at (degrees, positive upwards).
float TakeOffAngle(const CoursePiece& p) {
  // A ramp that goes down gives a negative angle: a rise of -1 over 10 m is about -5.7 degrees,
  // which makes a following gap harder to clear.
  switch (p.type) {
    case Type::Kicker:
    case Type::QuarterPipe:
      return p.angle;
    case Type::Ramp:
      return Degrees(std::atan2(p.rise, p.length));
    default:
      return 0;
  }
}

bool EndsOnDeck(const CoursePiece& p) {
  return p.type != Type::Gap;
}

// Lays one course. It keeps references to its four arguments, so it must not outlive them, and its
// state is meant for a single Run.
class Layer {
 public:
  Layer(const CourseLine& line, const CourseSettings& s, CourseBuild& out,
        std::vector<std::string>& errors)
      : line_(line), s_(s), out_(out), errors_(errors) {}

  bool Run() {
    // The caller's list may already hold errors from elsewhere, so success means that none were
    // added here.
    const size_t errorsBefore = errors_.size();
    CourseFrame frame{line_.start, line_.heading};
    out_.centre.push_back(frame.position);
    // These are ground-plane corners whose second component is world z. They begin at the start
    // point so that the area never includes an unrelated origin.
    out_.min = out_.max = {frame.position.x, frame.position.z};
    for (size_t i = 0; i < line_.pieces.size(); ++i) {
      index_ = i;
      const CoursePiece& p = line_.pieces[i];
      // A refused piece leaves the frame where it was, and the next piece is tried from the same
      // place.
      if (!Check(p)) continue;
      // The group sits at the origin without rotation, which is why its children can be given
      // world coordinates.
      group_ = SceneJson::Object(s_.prefix + std::to_string(i) + " " + p.typeName, {0, 0, 0});
      path_.clear();
      // The checkpoint stands at the piece's entry, so it uses the frame from before Lay.
      if (p.checkpoint) CheckPoint(frame, Width(p));
      CourseFrame next = Lay(p, frame);
      Coins(p, frame);
      Track(p);
      frame = next;
      // A gap without a hazard or coins builds nothing, and its empty group is left out.
      if (!group_["children"].empty()) out_.objects.push_back(std::move(group_));
      if (std::abs(frame.position.x) > LevelLimits::kMaxCourseExtent ||
          std::abs(frame.position.z) > LevelLimits::kMaxCourseExtent ||
          std::abs(frame.position.y) > 200) {
        Fail("", "takes the course out of the world (more than " +
                     Number(LevelLimits::kMaxCourseExtent) + " m from the start)");
        // Later pieces would start from this far-off frame, so laying stops. The finish test below
        // can then add a second error.
        break;
      }
    }
    out_.end = frame;
    if (s_.requireFinish && !out_.finished)
      errors_.push_back(s_.where +
                        "pieces: the course has no finish (its last piece must be a "
                        "\"finish\")");
    return errors_.size() == errorsBefore;
  }

 private:
  std::string Where() const {
    return s_.where + "piece " + std::to_string(index_) + " (" + line_.pieces[index_].typeName +
           ")";
  }
  void Fail(const std::string& field, const std::string& what) {
    errors_.push_back(Where() + ": " + (field.empty() ? "" : "\"" + field + "\" ") + what);
  }
  float Width(const CoursePiece& p) const { return p.width > 0 ? p.width : s_.width; }

  bool Check(const CoursePiece& p) {
    if (out_.finished) {
      Fail("", "comes after the finish; the finish is the last piece");
      return false;
    }
    const CoursePiece* before = index_ > 0 ? &line_.pieces[index_ - 1] : nullptr;
    // Gap reads the piece before it without a test of its own, so refusing a leading gap here
    // keeps that index valid.
    if (p.type == Type::Gap && (!before || !EndsOnDeck(*before))) {
      Fail("", "must follow a piece with a deck to take off from");
      return false;
    }
    if (p.checkpoint && p.type == Type::Gap) {
      Fail("checkpoint", "must stand on a deck, not over a gap");
      return false;
    }
    return true;
  }

  // --- building blocks (children of the piece's group, in world coordinates) ---

  // A flat deck `length` long from `frame`, standing on a block down to the base.
  void Deck(const CourseFrame& frame, float length, float width, const char* name = "Deck") {
    const float top = frame.position.y;
    // The block reaches 0.5 m below the base and is at least 0.5 m thick. With the base at 0, a
    // deck at height 3 gets a depth of 3.5 and its centre at 1.25.
    const float depth = std::max(top - (s_.base - 0.5f), 0.5f);
    Vector3 centre = frame.At(length / 2);
    centre.y = top - depth / 2;
    SceneJson::AddChild(group_,
                        SceneJson::SolidBox(name, centre, {0, frame.heading, 0},
                                            {width, depth, length + kOverlap}, s_.theme->deck));
  }

  // A sloped slab whose top runs straight from `a` to `b` (points on the course's middle).
  void Slab(const Vector3& a, const Vector3& b, float width, const char* material) {
    const Vector3 d = b - a;
    const float run = std::hypot(d.x, d.z);
    const float theta = std::atan2(d.y, run);
    // Heading 0 points along +z and grows towards +x, so a slab running along +x has heading 90.
    const float heading = Degrees(std::atan2(d.x, d.z));
    const CourseFrame f{a, heading};
    const Vector3 normal = Vec3::up * std::cos(theta) - f.Forward() * std::sin(theta);
    // The centre moves half a thickness along the slab's normal, not straight down, so that the
    // top face passes through `a` and `b` at any slope.
    const Vector3 centre = (a + b) * 0.5f - normal * (kSlab / 2);
    SceneJson::AddChild(group_,
                        SceneJson::SolidBox("Slab", centre, {-Degrees(theta), heading, 0},
                                            {width, kSlab, glm::length(d) + 0.05f}, material));
  }

  // The solid fill under a stretch whose lowest deck height is `low`.
  void Support(const CourseFrame& frame, float length, float width, float low) {
    // The block stops one slab thickness below the deck so it does not poke through the slab. With
    // the base at 0, a `low` of 0.6 leaves only 0.2 m and nothing is built; a `low` of 1 gives a
    // block up to 0.6.
    const float top = low - kSlab;
    if (top - s_.base < 0.3f) return;
    Deck({{frame.position.x, top, frame.position.z}, frame.heading}, length, width, "Support");
  }

  // A drawn box filling the space between a slab's underside and `floor` (kickers, pipes).
  void Fill(const Vector3& a, const Vector3& b, float heading, float width, float floor) {
    // Taking the lower end keeps the box from rising through the sloped top. Under the first slab
    // of a rising curve this equals the floor Curve passes, so no box is drawn there.
    const float top = std::min(a.y, b.y) - kSlab;
    if (top - floor < 0.05f) return;
    Vector3 centre = (a + b) * 0.5f;
    centre.y = (top + floor) / 2;
    SceneJson::AddChild(group_,
                        SceneJson::VisualBox("Fill", centre, {0, heading, 0},
                                             {width, top - floor, std::hypot(b.x - a.x, b.z - a.z)},
                                             s_.theme->support));
  }

  // A curve up of `angle` degrees (kicker lip or quarter pipe) as `segments` straight slabs.
  CourseFrame Curve(const CourseFrame& frame, float width, float angle, int segments, float radius,
                    float length) {
    // A positive `radius` selects the arc and `length` is then ignored; a `radius` of 0 selects
    // the stepped form, which needs `length`.
    Vector3 at = frame.position;
    path_.push_back(at);
    for (int k = 0; k < segments; ++k) {
      Vector3 next;
      if (radius > 0) {  // an arc of `radius`
        const float t = Radians(angle * (k + 1) / segments);
        // Each point is computed from the entry frame, so rounding does not add up. A radius of 4
        // and 60 degrees end 3.46 m ahead and 2 m up.
        next = frame.At(radius * std::sin(t), 0, radius * (1 - std::cos(t)));
      } else {  // steps of equal run, each steeper than the last
        const float run = length / segments;
        // A 30 degree kicker 3 m long in 3 segments has runs of 1 m at 10, 20 and 30 degrees and
        // ends about 1.12 m up. The last slab has the full angle, the one TakeOffAngle reports.
        const float t = Radians(angle * (k + 1) / segments);
        next = at + frame.Forward() * run + Vector3(0, run * std::tan(t), 0);
      }
      Slab(at, next, width, s_.theme->ramp);
      Fill(at, next, frame.heading, width, frame.position.y - kSlab);
      at = next;
      path_.push_back(at);
    }
    // The horizontal distance covered, since an arc's run depends on its radius and angle and not
    // on `length`.
    const float run = glm::length(Vector3(at.x - frame.position.x, 0, at.z - frame.position.z));
    Support(frame, run, width, frame.position.y);
    return {at, frame.heading};
  }

  // The hazard under a gap or beside a beam: a "Fail" volume, drawn as water or spikes.
  void Hazard(CoursePiece::Hazard hazard, const CourseFrame& frame, float length, float width) {
    if (hazard == CoursePiece::Hazard::None) return;
    if (hazard == CoursePiece::Hazard::Water && s_.lake) return;  // the lake is already there
    // The volume reaches 2 m past each side and 1 m past each end, so a rider who falls at an
    // angle still meets it.
    const Vector3 size{width + 4, 1.5f, length + 2};
    Vector3 foot = frame.At(length / 2);
    foot.y = s_.lake ? s_.base + 0.6f : s_.base;  // spikes stand out of the lake
    Json fail = SceneJson::TriggerBox("Fail", "Fail", foot, frame.heading, size);
    if (hazard == CoursePiece::Hazard::Water) {
      SceneJson::AddChild(fail, SceneJson::VisualBox("Water", {0, 0.15f, 0}, {0, 0, 0},
                                                     {size.x, 0.3f, size.z}, "Water"));
    } else {
      // Rows of spikes, at most 40 along and 5 across.
      const int along = std::clamp(static_cast<int>(size.z / 1.2f), 1, 40);
      // A 4 m wide gap gives a size of 8, which would fit 6 spikes and is held to 5. They stand at
      // the centres of equal cells, here from -3.2 to 3.2.
      const int across = std::clamp(static_cast<int>(size.x / 1.2f), 1, 5);
      for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
          Json spike = SceneJson::Object("Spike", {(j + 0.5f) / across * size.x - size.x / 2, 0.35f,
                                                   (i + 0.5f) / along * size.z - size.z / 2});
          // Faceted like the other props: a field holds up to 200 of them.
          SceneJson::AddRenderer(
              spike, Json{{"shape", "cone"}, {"radius", 0.18}, {"height", 0.7}, {"segments", 8}},
              "Spikes");
          SceneJson::AddChild(fail, std::move(spike));
        }
      }
    }
    SceneJson::AddChild(group_, std::move(fail));
  }

  void CheckPoint(const CourseFrame& frame, float width) {
    // The checkpoint's own point is where a fallen rider comes back: on the deck, facing on.
    Json cp = SceneJson::TriggerBox("CheckPoint", "CheckPoint", frame.At(0, 0, 0.02f),
                                    frame.heading, {width + 1, 4, 1.5f});
    AddGate(cp, width, 3.2f, "CheckpointPaint");
    // Goes straight into the output and not into `group_`, so it is a top-level object and comes
    // before its piece's group.
    out_.objects.push_back(std::move(cp));
  }

  void Finish(const CourseFrame& frame, float length, float width) {
    Deck(frame, length, width);
    // The trigger stands well before the end of the deck, leaving room to stop: on a 20 m finish
    // it is at 8 m and EndPos at 17.5 m.
    Json end = SceneJson::TriggerBox("EndPoint", "EndPoint", frame.At(length * 0.4f), frame.heading,
                                     {width + 2, 4, 2});
    AddGate(end, width, 3.6f, "FinishPaint");
    out_.objects.push_back(std::move(end));

    Json endPos =
        SceneJson::Object("EndPos", frame.At(length - 2.5f, 0, 0.02f), {0, frame.heading, 0});
    SceneJson::SetId(endPos, "endPos");
    out_.objects.push_back(std::move(endPos));

    // The completion view: from ahead and to the side, looking back at the bicycle.
    out_.objects.push_back(
        EndCamera(frame.At(length + 3.5f, 4.5f, 2.4f), frame.At(length - 2.5f, 0, 0.8f)));
    // From now on Check refuses any further piece, and Run's finish test passes.
    out_.finished = true;
  }

  // --- pieces ---

  CourseFrame Lay(const CoursePiece& p, const CourseFrame& f) {
    const float w = Width(p);
    // Each case leaves the line the rider follows in `path_`, entry first, and returns the frame
    // where the next piece begins. A new piece type must do both, or its coins and racing line are
    // missing and the next piece is misplaced.
    switch (p.type) {
      case Type::Straight:
        Deck(f, p.length, w);
        path_ = {f.position, f.At(p.length)};
        return {f.At(p.length), f.heading};
      case Type::Ramp: {
        const Vector3 end = f.At(p.length, 0, p.rise);
        Slab(f.position, end, w, s_.theme->ramp);
        const float low = std::min(f.position.y, end.y);
        Support(f, p.length, w, low);
        if (std::abs(p.rise) > 0.05f) {
          // The wedge between the slab and the block under it.
          Vector3 centre = f.At(p.length / 2);
          centre.y = low + std::abs(p.rise) / 2 - kSlab;
          // The shape is given a positive height, so for a falling ramp it is turned half round to
          // put its high end at the entry.
          Json wedge =
              SceneJson::Object("Wedge", centre, {0, p.rise > 0 ? f.heading : f.heading + 180, 0});
          SceneJson::AddRenderer(
              wedge,
              Json{{"shape", "ramp"}, {"size", SceneJson::Vec({w, std::abs(p.rise), p.length})}},
              s_.theme->support);
          SceneJson::AddChild(group_, std::move(wedge));
        }
        path_ = {f.position, f.At(p.length / 2, 0, p.rise / 2), end};
        return {end, f.heading};
      }
      case Type::Kicker:
        return Curve(f, w, p.angle, 3, 0, p.length);
      case Type::QuarterPipe:
        // One slab for each 10 degrees begun, and at least two: 45 degrees gives 5 slabs that turn
        // 9 degrees each.
        return Curve(f, w, p.angle, std::max(2, static_cast<int>(std::ceil(p.angle / 10))),
                     p.radius, 0);
      case Type::Gap:
        return Gap(p, f, w);
      case Type::Beam: {
        // Half the beam's 0.3 m thickness below the frame, so the top is level with the decks it
        // joins.
        const Vector3 centre = f.At(p.length / 2, 0, -0.15f);
        SceneJson::AddChild(
            group_, SceneJson::SolidBox("Beam", centre, {0, f.heading, 0},
                                        {p.width, 0.3f, p.length + kOverlap}, s_.theme->ramp));
        const float postHeight = f.position.y - 0.3f - s_.base;
        // A 16 m beam gets posts at 2, 8 and 14 m. A beam no more than 0.6 m above the base gets
        // none.
        for (float x = 2; postHeight > 0.3f && x < p.length - 1; x += 6) {
          Vector3 foot = f.At(x);
          foot.y = s_.base + postHeight / 2;
          SceneJson::AddChild(group_,
                              SceneJson::VisualBox("Post", foot, {0, f.heading, 0},
                                                   {0.3f, postHeight, 0.3f}, s_.theme->support));
        }
        // The hazard is at least as wide as the course and 4 m wider than the beam, as riders fall
        // off sideways.
        Hazard(p.hazard, f, p.length, std::max(s_.width, p.width + 4));
        path_ = {f.position, f.At(p.length)};
        return {f.At(p.length), f.heading};
      }
      case Type::Drop:
        Deck(f, p.length, w);
        path_ = {f.position, f.At(p.length)};
        // Only the exit frame is lowered. The path stays on the deck, so coins do not follow the
        // fall.
        return {f.At(p.length, 0, -p.height), f.heading};
      case Type::WallRide: {
        Deck(f, p.length, w);
        const float side = p.leftSide ? -1.0f : 1.0f;
        const float tilt = Radians(p.angle);
        // The angle is measured from the ground, so 90 is an upright wall with no roll. At 70 the
        // wall leans away from the deck, with a roll of -20 on the right and 20 on the left.
        const float roll = side < 0 ? 90 - p.angle : p.angle - 90;
        const Vector3 up = f.Right() * (side * std::cos(tilt)) + Vec3::up * std::sin(tilt);
        // Starts at the deck's edge and goes half the height along the wall's own slope, so the
        // foot stays on that edge.
        const Vector3 centre = f.At(p.length / 2, side * w / 2) + up * (p.height / 2);
        SceneJson::AddChild(group_,
                            SceneJson::SolidBox("Wall", centre, {0, f.heading, roll},
                                                {0.3f, p.height, p.length}, s_.theme->ramp));
        path_ = {f.position, f.At(p.length)};
        return {f.At(p.length), f.heading};
      }
      case Type::Turn:
        return Turn(p, f, w);
      case Type::Finish:
        Finish(f, p.length, w);
        path_ = {f.position, f.At(p.length)};
        return {f.At(p.length), f.heading};
    }
    return f;
  }

  CourseFrame Gap(const CoursePiece& p, const CourseFrame& f, float w) {
    const CoursePiece& before = line_.pieces[index_ - 1];
    const float a = Radians(TakeOffAngle(before));
    const float fall = p.length * std::tan(a) + p.height;  // what the arc has to make up
    // A level take-off to a landing at the same height gives 0, which no speed can clear and which
    // would divide by zero below. `path_` stays empty, so Coins and Track add nothing for this
    // gap.
    if (fall <= 0.01f) {
      Fail("length",
           "cannot be cleared: the landing is not below the take-off's line (add a "
           "kicker before it, or a \"drop\")");
      return {f.At(p.length, 0, -p.height), f.heading};
    }
    // The least speed whose arc passes through the landing edge, from -height = x tan a - g x² /
    // (2 v² cos² a) at x = length. A 5 m gap after a 30 degree kicker with no drop has a `fall` of
    // 2.89 and needs about 7.5 m/s.
    const float v =
        std::sqrt(kGravity * p.length * p.length / (2 * std::cos(a) * std::cos(a) * fall));
    // The error does not end the piece; the gap is still laid at the capped speed, so the pieces
    // after it are checked too.
    if (v > kMaxTakeOffSpeed) {
      Fail("length", "needs a take-off speed of " + Number(v) + " m/s; bicycles reach " +
                         Number(kMaxTakeOffSpeed) +
                         " (a shorter gap, a steeper kicker or a deeper drop)");
    }
    // The rider comes in a little faster than the least that clears the gap.
    const float speed = std::min(v * 1.1f, kMaxTakeOffSpeed);
    // Raises the nodes that the take-off piece added, so the speed is asked for before the edge
    // and not only in the air. Taking the larger value never slows a node down.
    for (size_t k = takeOffNodes_; k < out_.line.nodes.size(); ++k)
      out_.line.nodes[k].speed = std::max(out_.line.nodes[k].speed, speed);
    for (int k = 0; k <= 8; ++k) {
      const float x = p.length * k / 8;
      const float y =
          x * std::tan(a) - kGravity * x * x / (2 * speed * speed * std::cos(a) * std::cos(a));
      // When the cap holds the speed below `v`, the arc would sink under the landing deck; the
      // clamp keeps it at that height.
      path_.push_back(f.At(x, 0, std::max(y, -p.height)));
    }
    gapSpeed_ = speed;
    Hazard(p.hazard, f, p.length, w);
    return {f.At(p.length, 0, -p.height), f.heading};
  }

  CourseFrame Turn(const CoursePiece& p, const CourseFrame& f, float w) {
    // One block for each 10 degrees begun, and at least one, so the division below is valid: -45
    // degrees gives 5 blocks of -9.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(p.angle) / 10)));
    const float step = p.angle / n;
    const float sign = p.angle > 0 ? 1.0f : -1.0f;
    // A positive angle turns right, around a centre on the right; `sign` puts the centre on the
    // left for a negative one.
    const Vector3 centre = f.position + f.Right() * (p.radius * sign);
    CourseFrame at = f;
    path_.push_back(at.position);
    for (int k = 0; k < n; ++k) {
      CourseFrame next{{}, at.heading + step};
      // Worked out from the centre each time and not from the last block, so the blocks stay on
      // the circle.
      next.position = centre - next.Right() * (p.radius * sign);
      next.position.y = f.position.y;
      const Vector3 mid = (at.position + next.position) * 0.5f;
      const float chord = glm::length(next.position - at.position);
      // Widened a little so the outer corners of neighbouring blocks meet.
      const float length = chord + w * std::tan(Radians(std::abs(step) / 2)) + kOverlap;
      CourseFrame block{mid, at.heading + step / 2};
      // Deck expects the start of the block, so this steps back half its length from the chord's
      // middle.
      Deck({block.At(-length / 2), block.heading}, length, w);
      at = next;
      path_.push_back(at.position);
    }
    turnRadius_ = p.radius;
    return at;
  }

  // Coins along the piece's line, `coinOffset` to its right.
  void Coins(const CoursePiece& p, const CourseFrame& f) {
    if (p.coins <= 0 || path_.size() < 2) return;
    std::vector<float> along{0};
    // Running length of the path at each point, so coins can be spaced by distance even where the
    // points are uneven.
    for (size_t k = 1; k < path_.size(); ++k)
      along.push_back(along.back() + glm::length(path_[k] - path_[k - 1]));
    const float total = along.back();
    // Kept from coin to coin, since `s` only grows and the search never has to go back.
    size_t k = 1;
    for (int i = 0; i < p.coins; ++i) {
      // Each coin sits in the middle of an equal share: 3 coins on 12 m are at 2, 6 and 10 m.
      const float s = total * (i + 0.5f) / p.coins;
      while (k + 1 < along.size() && along[k] < s) ++k;
      const float t = along[k] > along[k - 1] ? (s - along[k - 1]) / (along[k] - along[k - 1]) : 0;
      const Vector3 d = path_[k] - path_[k - 1];
      // A segment that is nearly vertical has no direction on the ground, so the coin takes the
      // piece's heading.
      const float heading =
          std::hypot(d.x, d.z) > 1e-4f ? Degrees(std::atan2(d.x, d.z)) : f.heading;
      const CourseFrame local{path_[k - 1] + d * t, heading};
      Json coin = SceneJson::Object(
          "Coin", local.At(0, p.coinOffset, p.type == Type::Gap ? 0.6f : kCoinHeight),
          {0, heading, 0});
      SceneJson::SetTag(coin, "Coin");
      SceneJson::AddComponent(coin, "SphereCollider", {{"isTrigger", true}, {"radius", 0.7}});
      SceneJson::AddRenderer(coin,
                             Json{{"shape", "cylinder"},
                                  {"radius", 0.35},
                                  {"height", 0.08},
                                  {"axis", 2},
                                  {"segments", 16}},
                             "CoinGold");
      SceneJson::AddChild(group_, std::move(coin));
    }
  }

  // The racing line and the area covered.
  void Track(const CoursePiece& p) {
    float speed = kCruise;
    if (p.type == Type::Beam) speed = kBeamSpeed;
    // Limits the sideways acceleration to 0.35 g. A 5 m radius gives about 4.1 m/s, and from
    // roughly 14.3 m on the cruising speed is the limit.
    if (p.type == Type::Turn) speed = std::min(kCruise, std::sqrt(0.35f * kGravity * turnRadius_));
    if (p.type == Type::Gap) speed = gapSpeed_;
    // Remembers where this piece's nodes begin, before adding them, for a gap that may follow. A
    // gap leaves the value alone.
    if (p.type != Type::Gap) takeOffNodes_ = out_.line.nodes.size();
    for (size_t k = 0; k < path_.size(); ++k) {
      if (k == 0 && !out_.line.nodes.empty()) continue;  // the previous piece's last node
      out_.line.nodes.push_back({path_[k], speed});
      out_.centre.push_back(path_[k]);
      // Half the deck, the coins' sideways offset and a 6 m margin, applied on each axis whatever
      // the heading.
      const float reach = Width(p) / 2 + std::abs(p.coinOffset) + 6;
      out_.min = glm::min(out_.min, Vector2(path_[k].x - reach, path_[k].z - reach));
      out_.max = glm::max(out_.max, Vector2(path_[k].x + reach, path_[k].z + reach));
    }
  }

  const CourseLine& line_;
  const CourseSettings& s_;
  CourseBuild& out_;
  std::vector<std::string>& errors_;
  size_t index_ = 0;
  Json group_;
  std::vector<Vector3> path_;
  size_t takeOffNodes_ = 0;  // the racing-line nodes of the piece a gap takes off from
  float gapSpeed_ = kCruise;
  float turnRadius_ = 0;
};

}  // namespace

// Returns false if this course added any error; `out` may then be partly filled. Pass a fresh
// `out`, since a `finished` flag left set would make every piece be refused.
bool LayCourse(const CourseLine& line, const CourseSettings& settings, CourseBuild& out,
               std::vector<std::string>& errors) {
  return Layer(line, settings, out, errors).Run();
}

}  // namespace spokes
