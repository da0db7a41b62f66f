#include "gameplay/levels/OffroadBuilder.h"

#include <algorithm>
#include <cmath>

#include "gameplay/levels/CourseFrame.h"
#include "gameplay/levels/GroundHeights.h"
#include "gameplay/levels/LevelLook.h"
#include "gameplay/levels/LevelParts.h"
#include "gameplay/levels/PathChains.h"
#include "gameplay/levels/TrackSpline.h"

namespace spokes {

using SceneJson::Json;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kGridFront = 4;     // the first row stands this far past the start line
constexpr float kGridRow = 5;       // metres between rows of two
constexpr float kNodeSpacing = 8;   // between path nodes
constexpr float kTightestTurn = 8;  // radius in metres a bicycle can still ride round
constexpr float kAcrossBelow = 3;   // volumes across the track reach this far below its middle
constexpr float kAcrossAbove = 9;   // and this far above: a jump's flight passes through them

// Checkpoints in the order they are ridden, each once. The finish waits for them, so a track
// always has one: without any, halfway round.
std::vector<float> RidingOrder(std::vector<float> fractions) {
  if (fractions.empty()) return {0.5f};
  std::sort(fractions.begin(), fractions.end());
  fractions.erase(std::unique(fractions.begin(), fractions.end()), fractions.end());
  return fractions;
}

class Track {
 public:
  Track(const LevelRecipe& recipe, BuiltLevel& out)
      : r_(recipe),
        t_(*recipe.track),
        out_(out),
        spline_(t_.points),
        ground_(recipe.terrain->size, recipe.terrain->resolution),
        random_(recipe.seed),
        checkpoints_(RidingOrder(t_.checkpoints)) {}

  void Build() {
    if (!Check()) return;
    ground_.AddHills(*r_.terrain, r_.seed);
    CarveTrack();
    ground_.RaiseRim(14, 10);
    std::vector<Json> roots;
    roots.push_back(TerrainObject(ground_, ThemeNamed(r_.theme)));
    roots.push_back(Ribbon());
    roots.push_back(StartLine());
    AddGrid(roots);
    roots.push_back(CheckPoints());
    roots.push_back(LapRing());
    roots.push_back(Mud());
    roots.push_back(Nitro());
    roots.push_back(Crowds());
    roots.push_back(Paths());
    Json racing = PathObject("RacingLine", "racingLine", RacingNodes());
    SceneJson::SetInactive(racing);
    roots.push_back(std::move(racing));
    AddEnd(roots);
    roots.push_back(Scenery());
    roots.push_back(SkyObject(r_.sky));
    roots.push_back(SunObject(r_.sky));
    float lowest = 0, range = 0;
    ground_.Normalised(lowest, range);
    roots.push_back(BorderObject(ground_));
    roots.push_back(WorldBoundObject(lowest - 15));
    // Last, so that the rest of the level is awake when it tells the session it has loaded.
    roots.push_back(LevelRoot());

    Json doc = Json::object();
    doc["objects"] = Json::array();
    for (Json& o : roots)  // groups left empty (no mud, no crowds) are left out
      if (o.contains("children") || o.contains("components") || o.contains("id"))
        doc["objects"].push_back(std::move(o));
    if (!CheckPathChains(doc["objects"], r_.source, out_.errors)) return;
    out_.objects = CountObjects(doc["objects"]);
    out_.document = doc.dump();
    out_.ok = true;
  }

 private:
  std::string Where(const std::string& part) const { return r_.source + ": track: " + part; }
  float Half() const { return t_.width / 2; }
  float At(float fraction) const { return fraction * spline_.length(); }
  int Riders() const { return static_cast<int>(t_.riders.size()); }
  float GridEnd() const { return kGridFront + kGridRow * ((Riders() + 2) / 2); }

  bool Check() {
    const size_t before = out_.errors.size();
    const float margin = Half() + t_.blend + 10;
    for (size_t i = 0; i < t_.points.size(); ++i)
      if (!ground_.Covers(t_.points[i].x, t_.points[i].y, margin))
        out_.errors.push_back(Where("\"points\" ") + std::to_string(i) + " lies within " +
                              std::to_string(static_cast<int>(margin)) +
                              " m of the terrain's edge");
    if (out_.errors.size() == before) {
      for (const Vector2& p : spline_.Walk(2))
        if (!ground_.Covers(p.x, p.y, Half() + 4)) {
          out_.errors.push_back(
              Where("\"points\": the track swings off the terrain between its points"));
          break;
        }
    }
    if (spline_.TightestRadius() < kTightestTurn)
      out_.errors.push_back(Where("\"points\": a turn is tighter than " +
                                  std::to_string(static_cast<int>(kTightestTurn)) +
                                  " m in radius; spread the points out"));
    if (spline_.length() / t_.lapTriggers < GridEnd() + 5)
      out_.errors.push_back(Where("\"lapTriggers\": " + std::to_string(t_.lapTriggers) +
                                  " triggers lie closer together than the start grid is long"));
    for (float f : checkpoints_)
      if (At(f) < GridEnd() + 5)
        out_.errors.push_back(Where("\"checkpoints\": a checkpoint at " + std::to_string(f) +
                                    " stands on the start grid"));
    return out_.errors.size() == before;
  }

  // The height of the track's middle along the lap, smoothed out of the hills, with the jumps.
  void CarveTrack() {
    const int n = std::max(16, static_cast<int>(std::ceil(spline_.length())));
    step_ = spline_.length() / n;
    std::vector<float> h(n);
    for (int i = 0; i < n; ++i) {
      const Vector2 p = spline_.PointAt(i * step_);
      h[i] = ground_.Sample(p.x, p.y);
    }
    for (int pass = 0; pass < 3; ++pass) {  // a moving average over 40 m, three times
      const int w = std::max(1, static_cast<int>(20 / step_));
      std::vector<float> smooth(n);
      for (int i = 0; i < n; ++i) {
        float sum = 0;
        for (int k = -w; k <= w; ++k) sum += h[(i + k + n) % n];
        smooth[i] = sum / (2 * w + 1);
      }
      h = std::move(smooth);
    }
    for (const TrackPlacement& j : t_.jumps) {
      for (int i = 0; i < n; ++i) {
        const float u = (i * step_ - At(j.at)) / j.length;
        if (u >= 0 && u <= 1) h[i] += j.height * 0.5f * (1 - std::cos(2 * 3.14159265f * u));
      }
    }
    GroundHeights::Path path;
    path.closed = true;
    path.halfWidth = Half() + 1;
    path.blend = t_.blend;
    for (int i = 0; i < n; ++i) {
      const Vector2 p = spline_.PointAt(i * step_);
      path.points.push_back({p.x, h[i], p.y});
      // Corners lean in: the outside edge rises.
      path.bank.push_back(-t_.bank * std::clamp(spline_.CurvatureAt(i * step_) * 8, -0.2f, 0.2f));
    }
    profile_ = h;
    bank_ = path.bank;
    ground_.Carve({path});
  }

  // A frame on the track `s` metres from the start line, `side` metres to its right, on the ground.
  CourseFrame Frame(float s, float side = 0, float up = 0) const {
    CourseFrame f{{0, 0, 0}, spline_.HeadingAt(s)};
    const Vector2 p = spline_.PointAt(s);
    f.position = Vector3(p.x, 0, p.y) + f.Right() * side;
    f.position.y = ground_.Sample(f.position.x, f.position.z) + up;
    return f;
  }
  float BankAt(float s) const {
    const int n = static_cast<int>(bank_.size());
    const int i = ((static_cast<int>(std::floor(s / step_)) % n) + n) % n;
    return bank_[i];
  }

  // Strips of dirt drawn along the track, following its rise and lean.
  Json Strips(const char* name, float from, float length, float width, float lift,
              const char* material) {
    Json group = SceneJson::Object(name, {0, 0, 0});
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / 4)));
    const float piece = length / pieces;
    for (int i = 0; i < pieces; ++i) {
      const float s = from + (i + 0.5f) * piece;
      const CourseFrame a = Frame(s - piece / 2), b = Frame(s + piece / 2), mid = Frame(s, 0, lift);
      const Vector3 d = b.position - a.position;
      const float roll = std::atan(BankAt(s)) * 180.0f / 3.14159265f;
      SceneJson::AddChild(group,
                          SceneJson::VisualBox("Strip", mid.position - Vector3(0, 0.05f, 0),
                                               {PitchOf(d), HeadingOf(d), roll},
                                               {width, 0.1f, glm::length(d) + 0.3f}, material));
    }
    return group;
  }

  Json Ribbon() {
    return Strips("Track", 0, spline_.length(), t_.width, 0.06f, ThemeNamed(r_.theme).track);
  }

  // How far either side of the middle a volume across the track at `s` may reach: the whole
  // way a bicycle can ride past (the track and its flattened verges), but never onto another
  // stretch of the track (a hairpin's other side, a part of the lap passing by) that crosses
  // the volume's line.
  float AcrossHalf(float s) const {
    const CourseFrame f = Frame(s);
    const Vector2 c = spline_.PointAt(s);
    const Vector3 ahead = f.Forward(), right = f.Right();
    float half = Half() + t_.blend;
    const std::vector<Vector2> walk = spline_.Walk(1);
    for (size_t i = 0; i < walk.size(); ++i) {
      if (std::abs(std::remainder(static_cast<float>(i) - s, spline_.length())) < 20) continue;
      const float dx = walk[i].x - c.x, dz = walk[i].y - c.y;
      if (std::abs(dx * ahead.x + dz * ahead.z) > Half() + 2) continue;  // not on the line
      half = std::min(half, std::abs(dx * right.x + dz * right.z) - Half() - 3);
    }
    return std::max(half, Half() + 2);
  }

  // A volume across the track at `s`, standing on the ground there and reaching from below it
  // (verges lie lower than the middle) to well above it.
  Json Across(const std::string& name, const char* tag, float s, float depth) const {
    const CourseFrame f = Frame(s, 0, 0.02f);
    Json o = SceneJson::Object(name, f.position, {0, f.heading, 0});
    SceneJson::SetTag(o, tag);
    const Vector3 size(2 * AcrossHalf(s), kAcrossBelow + kAcrossAbove, depth);
    SceneJson::AddComponent(o, "BoxCollider",
                            {{"isTrigger", true},
                             {"center", SceneJson::Vec({0, (kAcrossAbove - kAcrossBelow) / 2, 0})},
                             {"size", SceneJson::Vec(size)}});
    return o;
  }

  Json StartLine() {
    // Crossing the line again ends the ride: a lap in Offroad, the finish a rival must not reach
    // first in a race. It counts for the player once every checkpoint has been passed in turn.
    Json end = Across("EndPoint", "EndPoint", 0, 2);
    AddGate(end, t_.width + 2, 4.2f, "FinishPaint");
    Json gates = Json::array();
    for (size_t i = 0; i < checkpoints_.size(); ++i)
      gates.push_back(SceneJson::Ref(CheckPointId(i)));
    SceneJson::AddComponent(end, "FinishGate", {{"checkPoints", gates}});
    return end;
  }
  static std::string CheckPointId(size_t i) { return "checkpoint" + std::to_string(i + 1); }

  // Slot k of the grid: rows of two past the start line, the player in slot 0.
  CourseFrame Slot(int k) const {
    const float s = kGridFront + kGridRow * (k / 2);
    return Frame(s, (k % 2 == 0 ? -1.0f : 1.0f) * t_.width / 4, 0.02f);
  }

  void AddGrid(std::vector<Json>& roots) {
    Json start = SceneJson::Object("Start", Slot(0).position, {0, Slot(0).heading, 0});
    SceneJson::SetId(start, "start");
    roots.push_back(std::move(start));
    Json grid = SceneJson::Object("Grid", {0, 0, 0});
    for (int i = 0; i < Riders(); ++i) {
      const CourseFrame f = Slot(i + 1);
      Json slot = SceneJson::Object(std::to_string(i + 1), f.position, {0, f.heading, 0});
      SceneJson::SetId(slot, "grid" + std::to_string(i + 1));
      SceneJson::AddChild(grid, std::move(slot));
    }
    roots.push_back(std::move(grid));
  }

  Json CheckPoints() {
    Json group = SceneJson::Object("CheckPoints", {0, 0, 0});
    // Only the next one to pass stands (the finish's gate raises them in turn), and it reaches
    // across everything a bicycle can ride past it on.
    for (size_t i = 0; i < checkpoints_.size(); ++i) {
      Json cp = Across("CheckPoint", "CheckPoint", At(checkpoints_[i]), 1.5f);
      SceneJson::SetId(cp, CheckPointId(i));
      AddGate(cp, t_.width + 1, 3.4f, "CheckpointPaint");
      SceneJson::AddChild(group, std::move(cp));
    }
    return group;
  }

  // Evenly round the lap, each facing along the track; the last one is the start line, so a lap
  // is counted when the rider comes back round to it. Switched on for races only.
  Json LapRing() {
    Json ring = SceneJson::Object("LapCheckPoints", {0, 0, 0});
    SceneJson::SetId(ring, "lapCheckPoints");
    SceneJson::SetInactive(ring);
    for (int k = 1; k <= t_.lapTriggers; ++k) {
      Json trigger = Across("LapTrigger" + std::to_string(k), "LapTrigger",
                            spline_.length() * k / t_.lapTriggers, 1.5f);
      SceneJson::SetId(trigger, "lap" + std::to_string(k));
      SceneJson::AddComponent(
          trigger, "LapTriggerScript",
          {{"nextTrigger", SceneJson::Ref("lap" + std::to_string(k % t_.lapTriggers + 1))}});
      SceneJson::AddChild(ring, std::move(trigger));
    }
    return ring;
  }

  Json Mud() {
    Json group = SceneJson::Object("Mud", {0, 0, 0});
    for (const TrackPlacement& m : t_.mud) {
      const float s = At(m.at) + m.length / 2;
      const CourseFrame f = Frame(s);
      Json mud = SceneJson::TriggerBox("MudPatch", "mud", f.position - Vector3(0, 0.5f, 0),
                                       f.heading, {t_.width + 2, 2.5f, m.length});
      group["children"].push_back(std::move(mud));
      group["children"].push_back(
          Strips("Look", At(m.at), m.length, t_.width + 1, 0.07f, "MudPatch"));
    }
    return group;
  }

  Json Nitro() {
    Json group = SceneJson::Object("Nitro", {0, 0, 0});
    for (size_t i = 0; i < t_.nitro.size(); ++i) {
      const CourseFrame f =
          Frame(At(t_.nitro[i]), (i % 2 == 0 ? -1.0f : 1.0f) * t_.width / 5, 1.0f);
      Json pickup = SceneJson::Object("NitroPickup", f.position, {0, f.heading, 0});
      SceneJson::SetTag(pickup, "Nitro");
      SceneJson::AddComponent(pickup, "SphereCollider", {{"isTrigger", true}, {"radius", 1.2}});
      SceneJson::AddRenderer(
          pickup, Json{{"shape", "capsule"}, {"radius", 0.3}, {"height", 1.0}, {"segments", 12}},
          "NitroBlue");
      SceneJson::AddChild(group, std::move(pickup));
    }
    return group;
  }

  Json Crowds() {
    static const char* const kShirts[] = {"Crowd0", "Crowd1", "Crowd2", "Crowd3"};
    Json group = SceneJson::Object("Crowds", {0, 0, 0});
    for (const TrackPlacement& c : t_.crowds) {
      const float s = At(c.at);
      const CourseFrame f = Frame(s);
      const float side = c.leftSide ? -1.0f : 1.0f;
      Json crowd = SceneJson::TriggerBox("Crowd", "croud", f.position - Vector3(0, 0.5f, 0),
                                         f.heading, {t_.width + 4, 4.5f, 8});
      group["children"].push_back(std::move(crowd));
      // People behind the verge, a fence in front of them, all facing the track.
      const float spread = std::max(6.0f, c.count * 0.9f);
      for (float x = -spread / 2; x <= spread / 2; x += 4.8f) {
        const CourseFrame at = Frame(s + x, side * (Half() + 2.2f));
        group["children"].push_back(
            PropObject("fence", at.position - Vector3(0, 0.08f, 0), at.heading, 0.48f));
      }
      for (int k = 0; k < c.count; ++k) {
        const float along = random_.Range(-spread / 2, spread / 2);
        const float back = Half() + 3.5f + random_.Range(0, 3);
        const CourseFrame at = Frame(s + along, side * back);
        Json person =
            SceneJson::Object("Fan", at.position, {0, at.heading + (side < 0 ? 90 : -90), 0});
        Json body = SceneJson::Object("Body", {0, 0.85f, 0});
        // As faceted as the other props: a crowd of smooth 576-triangle bodies cost nearly as
        // much to draw as the whole ground in view, and as much again in the shadow map.
        SceneJson::AddRenderer(
            body, Json{{"shape", "capsule"}, {"radius", 0.27}, {"height", 1.3}, {"segments", 10}},
            kShirts[random_.Index(4)]);
        Json head = SceneJson::Object("Head", {0, 1.72f, 0});
        SceneJson::AddRenderer(head, Json{{"shape", "sphere"}, {"radius", 0.17}, {"segments", 10}},
                               "RiderSkin");
        SceneJson::AddChild(person, std::move(body));
        SceneJson::AddChild(person, std::move(head));
        group["children"].push_back(std::move(person));
      }
    }
    return group;
  }

  // The pace the line allows `s` metres along the lap: what the turn's grip allows, slower in mud.
  float SpeedAt(float s) const {
    const float curvature = std::abs(spline_.CurvatureAt(s));
    float speed =
        curvature > 1e-4f ? std::min(9.0f, std::sqrt(0.45f * kGravity / curvature)) : 9.0f;
    for (const TrackPlacement& m : t_.mud)
      if (s >= At(m.at) && s <= At(m.at) + m.length) speed = std::min(speed, 4.0f);
    return speed;
  }

  // A closed line of nodes round the lap, `lane` metres right of the middle, from `from` metres.
  RacingLine Line(float from, float lane) const {
    const int n = std::max(3, static_cast<int>(std::round(spline_.length() / kNodeSpacing)));
    RacingLine line;
    line.closed = true;
    for (int k = 0; k < n; ++k) {
      const float s = from + spline_.length() * k / n;
      line.nodes.push_back({Frame(s, lane, 0.3f).position, SpeedAt(s)});
    }
    MarkBraking(line);
    return line;
  }

  // One closed path per computer rider, in its own lane, from just ahead of its grid slot.
  Json Paths() {
    Json group = SceneJson::Object("AIPaths", {0, 0, 0});
    for (int i = 0; i < Riders(); ++i) {
      const int slot = i + 1;
      const float lane = (slot % 2 == 0 ? -1.0f : 1.0f) * t_.width / 4;
      const float from = kGridFront + kGridRow * (slot / 2) + kNodeSpacing;
      const std::string id = "aipath" + std::to_string(i + 1);
      Json path = PathObject("AIPath" + std::to_string(i + 1), id, Line(from, lane).nodes);
      SceneJson::SetInactive(path);
      SceneJson::AddChild(group, std::move(path));
    }
    return group;
  }

  std::vector<RacingNode> RacingNodes() {
    out_.racingLine = Line(0, 0);
    return out_.racingLine.nodes;
  }

  void AddEnd(std::vector<Json>& roots) {
    const CourseFrame f = Frame(GridEnd() + 6, 0, 0.02f);
    Json endPos = SceneJson::Object("EndPos", f.position, {0, f.heading, 0});
    SceneJson::SetId(endPos, "endPos");
    roots.push_back(std::move(endPos));
    roots.push_back(EndCamera(f.At(7, Half() + 4, 2.8f), f.At(0, 0, 0.8f)));
  }

  Json Scenery() {
    Json scenery = SceneJson::Object("Scenery", {0, 0, 0});
    auto groundAt = [&](float x, float z) { return ground_.Sample(x, z); };
    for (const Prop& p : r_.props)
      SceneJson::AddChild(scenery, PropObject(p.type, {p.at.x, groundAt(p.at.x, p.at.y), p.at.y},
                                              p.heading, p.scale));
    const std::vector<Vector2> walk = spline_.Walk(4);
    const float clear = Half() + t_.blend * 0.6f + 3;
    ScatterProps(
        r_.scatter, ground_.size() / 2 - 8, ThemeNamed(r_.theme).prop, random_,
        [&](float x, float z) {
          for (const Vector2& p : walk)
            if (std::hypot(p.x - x, p.y - z) < clear) return false;
          return true;
        },
        groundAt, scenery);
    return scenery;
  }

  // What the ride is about, typed before the countdown, in the words of the track's theme.
  std::string TrackName() const { return "the " + r_.theme + " track"; }
  std::string Objective() const {
    std::string text = "Ride " + TrackName() +
                       " round to the finish, passing every checkpoint in turn, before the "
                       "clock runs out.";
    if (!t_.mud.empty()) text += " Mind the mud.";
    return text;
  }
  std::string RaceObjective() const {
    if (t_.riders.empty())
      return "Ride a lap of " + TrackName() + " and cross the finish before the clock runs out.";
    return "Race " + std::to_string(t_.riders.size()) +
           (t_.riders.size() == 1 ? " rider" : " riders") + " once round " + TrackName() +
           " and cross the finish first.";
  }

  Json LevelRoot() {
    std::vector<std::string> grid, paths;
    Json pathRefs = Json::array();
    for (int i = 0; i < Riders(); ++i) {
      grid.push_back("grid" + std::to_string(i + 1));
      pathRefs.push_back(SceneJson::Ref("aipath" + std::to_string(i + 1)));
    }
    Json level = SceneJson::Object("Level", {0, 0, 0});
    Json info = LevelInfoFields(r_.levelTime, t_.riders, grid);
    info["objective"] = Objective();
    info["raceObjective"] = RaceObjective();
    SceneJson::AddComponent(level, "LevelInfo", std::move(info));
    SceneJson::AddComponent(level, "TrackInfo",
                            {{"aIPaths", pathRefs},
                             {"firstCheckPoint", SceneJson::Ref("lap1")},
                             {"lapCheckPoints", SceneJson::Ref("lapCheckPoints")}});
    SceneJson::AddComponent(level, "OnEnvironmentLoadedCallBack");
    return level;
  }

  const LevelRecipe& r_;
  const TrackRecipe& t_;
  BuiltLevel& out_;
  TrackSpline spline_;
  GroundHeights ground_;
  LevelRandom random_;
  float step_ = 1;
  std::vector<float> profile_, bank_;
  std::vector<float> checkpoints_;  // in riding order
};

}  // namespace

void BuildOffroad(const LevelRecipe& recipe, BuiltLevel& out) {
  if (!recipe.track || !recipe.terrain) return;  // the parser has said which is missing
  Track(recipe, out).Build();
}

}  // namespace spokes
