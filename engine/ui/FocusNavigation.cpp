/*
 * Turns one frame of input into focus movement and clicks on a panel. Step drives it: it changes
 * panels through Enter, gathers the usable controls afresh, replaces a focus that is no longer
 * among them, and only then moves, updates the frames and clicks. Move and StepBy depend on that
 * order, as they need a non-empty list and Move also needs a focus.
 */
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace spokes {

namespace {

// An inactive object cuts off its whole subtree, while a control that is not interactable is
// skipped but its children are still visited. Parents come before their children, which is the
// order StepBy follows.
void Collect(Transform& t, std::vector<Selectable*>& out) {
  if (!t.gameObject()->activeInHierarchy()) return;
  for (Selectable* s : t.gameObject()->GetComponents<Selectable>())
    if (s->IsInteractable()) out.push_back(s);
  for (Transform* child : t.children()) Collect(*child, out);
}

// The control's centre on the screen (pixels, y down).
Vector2 Centre(const Selectable& s) {
  const RectTransform* rect = s.gameObject()->GetComponent<RectTransform>();
  if (!rect) return {0, 0};
  const RectGeometry g = rect->geometry();
  return g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f);
}

Vector2 DirectionVector(ControllerDirection d) {
  switch (d) {
    case ControllerDirection::Up:
      return {0, -1};
    case ControllerDirection::Down:
      return {0, 1};
    case ControllerDirection::Left:
      return {-1, 0};
    case ControllerDirection::Right:
      return {1, 0};
    case ControllerDirection::None:
      break;
  }
  return {0, 0};
}

// Lowers only the name, so the prefix must be given in lower case: "CloseButton" matches "close".
bool StartsWith(const std::string& name, const char* prefix) {
  const std::string_view p(prefix);
  if (name.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != p[i]) return false;
  return true;
}

// Gives one direction a frame; when several are pressed together, up wins, then down, left and
// right.
ControllerDirection KeyDirection() {
  if (Input::GetKeyDown(KeyCode::UpArrow) ||
      Input::GetControllerButtonDown(ControllerButton::DpadUp))
    return ControllerDirection::Up;
  if (Input::GetKeyDown(KeyCode::DownArrow) ||
      Input::GetControllerButtonDown(ControllerButton::DpadDown))
    return ControllerDirection::Down;
  if (Input::GetKeyDown(KeyCode::LeftArrow) ||
      Input::GetControllerButtonDown(ControllerButton::DpadLeft))
    return ControllerDirection::Left;
  if (Input::GetKeyDown(KeyCode::RightArrow) ||
      Input::GetControllerButtonDown(ControllerButton::DpadRight))
    return ControllerDirection::Right;
  return ControllerDirection::None;
}

ControllerDirection HeldDirection() {
  for (ControllerDirection d : {ControllerDirection::Up, ControllerDirection::Down,
                                ControllerDirection::Left, ControllerDirection::Right})
    if (Input::GetControllerDirection(d)) return d;
  return ControllerDirection::None;
}

}  // namespace

FocusInput FocusInput::Read(ControllerDirection& stickHeld) {
  FocusInput in;
  in.move = KeyDirection();
  const ControllerDirection held = HeldDirection();
  // The stick counts only when its direction changes: Up held for three frames gives one move, and
  // going on to Right gives another. A key pressed in the same frame wins.
  if (in.move == ControllerDirection::None && held != stickHeld) in.move = held;
  // Updated even when a key won, so that the same push of the stick does not count as new next
  // frame.
  stickHeld = held;
  if (Input::GetKeyDown(KeyCode::Tab))
    in.step = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1;
  in.press =
      Input::GetKeyDown(KeyCode::Return) || Input::GetControllerButtonDown(ControllerButton::A);
  in.back =
      Input::GetKeyDown(KeyCode::Escape) || Input::GetControllerButtonDown(ControllerButton::B);
  return in;
}

std::vector<Selectable*> FocusNavigation::Controls(GameObject* panel) {
  std::vector<Selectable*> controls;
  if (panel) Collect(*panel->transform(), controls);
  return controls;
}

Selectable* FocusNavigation::focused() const {
  return panel_ && panel_->activeInHierarchy() ? focus_.get() : nullptr;
}

// The two prefixes ignore case, but names in the list must match exactly.
bool FocusNavigation::IsBackButton(const GameObject& go) const {
  return StartsWith(go.name, "back") || StartsWith(go.name, "close") ||
         std::find(backButtonNames.begin(), backButtonNames.end(), go.name) !=
             backButtonNames.end();
}

// Searches only controls that can take the focus, so a hidden or disabled back button is passed
// over.
Button* FocusNavigation::BackButton(GameObject* panel) const {
  for (Selectable* s : Controls(panel))
    if (auto* b = dynamic_cast<Button*>(s); b && IsBackButton(*b->gameObject())) return b;
  return nullptr;
}

void FocusNavigation::Enter(GameObject* panel) {
  if (panel_ && focus_) {
    auto it = std::find_if(remembered_.begin(), remembered_.end(),
                           [&](const auto& entry) { return entry.first == panel_; });
    if (it != remembered_.end())
      it->second = focus_;
    else
      remembered_.emplace_back(panel_, focus_);
  }
  // Must run while panel_ still names the panel being left.
  HideFrames(panel_.get());
  // Drops panels that no longer exist, so the list does not grow with them and a null panel finds
  // no leftover entry below.
  std::erase_if(remembered_, [](const auto& entry) { return !entry.first; });
  panel_ = panel;
  focus_ = nullptr;
  // The remembered control may since have gone or been disabled; Step then falls back to the first
  // control.
  for (const auto& [p, f] : remembered_)
    if (p.get() == panel) focus_ = f;
}

void FocusNavigation::StepBy(const std::vector<Selectable*>& controls, int step) {
  const auto it = std::find(controls.begin(), controls.end(), focus_.get());
  const int n = static_cast<int>(controls.size());
  const int at = it == controls.end() ? 0 : static_cast<int>(it - controls.begin());
  // The remainder keeps the sign of the dividend, so n is added before the second one: with 4
  // controls, -1 from index 0 gives -1, then 3. An empty list would divide by zero.
  focus_ = controls[static_cast<size_t>((((at + step) % n) + n) % n)];
}

void FocusNavigation::Move(const std::vector<Selectable*>& controls, ControllerDirection d) {
  if (auto* slider = dynamic_cast<Slider*>(focus_.get());
      slider && (d == ControllerDirection::Left || d == ControllerDirection::Right)) {
    // A range of 0 to 1 moves by 0.1. Returning here means left and right never leave a slider; up
    // and down do.
    const float tenth = (slider->maxValue - slider->minValue) / 10;
    slider->SetValue(slider->value() + (d == ControllerDirection::Right ? tenth : -tenth));
    return;
  }
  // The nearest control whose centre lies that way, sideways distance counting double.
  const Vector2 from = Centre(*focus_);
  const Vector2 way = DirectionVector(d);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : controls) {
    if (s == focus_.get()) continue;
    const Vector2 offset = Centre(*s) - from;
    const float along = offset.x * way.x + offset.y * way.y;
    // Leaves out controls behind or level with the focus, which are less than a pixel ahead.
    if (along < 1) continue;
    const float across = std::abs(offset.x * way.y - offset.y * way.x);
    // Going right from (100,100), a control at (200,100) scores 100 and one at (150,140) scores 50
    // + 2 * 40 = 130, so the straight one wins although it is farther away.
    if (const float score = along + 2 * across; score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best)
    focus_ = best;
  else
    StepBy(controls, d == ControllerDirection::Right || d == ControllerDirection::Down ? 1 : -1);
}

// Sets the frame of each control, so the old focus loses its frame in the pass that shows the new
// one.
void FocusNavigation::ShowFrames(GameObject* panel) const {
  for (Selectable* s : Controls(panel))
    if (Transform* frame = s->transform()->Find(focusFrameName))
      frame->gameObject()->SetActive(s == focus_.get());
}

void FocusNavigation::HideFrames(GameObject* panel) const {
  for (Selectable* s : Controls(panel))
    if (Transform* frame = s->transform()->Find(focusFrameName))
      frame->gameObject()->SetActive(false);
}

void FocusNavigation::Step(GameObject* panel, const FocusInput& input) {
  if (panel != panel_.get()) Enter(panel);
  const std::vector<Selectable*> controls = Controls(panel);
  // Without controls the rest of the input is dropped too, back included.
  if (controls.empty()) {
    focus_ = nullptr;
    return;
  }
  if (std::find(controls.begin(), controls.end(), focus_.get()) == controls.end())
    focus_ = controls.front();  // a panel that comes up focuses its first control
  if (input.move != ControllerDirection::None) Move(controls, input.move);
  if (input.step != 0) StepBy(controls, input.step);
  ShowFrames(panel);
  // Acts on the focus as moved this frame; a focused slider ignores it.
  if (input.press)
    if (auto* button = dynamic_cast<Button*>(focus_.get())) button->Click();
  // BackButton gathers the controls again, since the click above may have changed which are
  // usable.
  if (input.back)
    if (Button* back = BackButton(panel)) back->Click();
}

}  // namespace spokes
