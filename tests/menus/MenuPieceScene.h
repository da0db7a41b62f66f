#pragma once
// A throw-away scene holding the coin wallet and one of the main menu's panel pieces, read from
// the game's own content, so tests press the buttons a player sees.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TempContent.h"

namespace spokes::test {

inline std::string ReadGameContent(const std::string& relative) {
  std::ifstream in(std::filesystem::path(SPOKES_SOURCE_DIR) / "content" / relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes scenes/Menu.json: a Data_Container and a canvas with the piece `piece` (e.g. "Store")
// copied from content/scenes/MainMenu/, and the game's achievements.
inline void WriteMenuPieceScene(TempContent& content, const std::string& piece) {
  content.Write("scenes/MainMenu/" + piece + ".json",
                ReadGameContent("scenes/MainMenu/" + piece + ".json"));
  content.Write("achievements.json", ReadGameContent("achievements.json"));
  content.Scene("Menu", R"({"objects":[
    {"name":"Progress","components":[{"type":"Data_Container"}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"include":"scenes/MainMenu/)" +
                            piece + R"("}]}]})");
}

// The first object called `name` under the canvas, active or not.
inline GameObject* FindInCanvas(const std::string& name) {
  GameObject* canvas = GameObject::Find("Canvas");
  if (!canvas) return nullptr;
  std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
    if (t->gameObject()->name == name) return t->gameObject();
    for (Transform* c : t->children())
      if (GameObject* found = walk(c)) return found;
    return nullptr;
  };
  return walk(canvas->transform());
}

}  // namespace spokes::test
