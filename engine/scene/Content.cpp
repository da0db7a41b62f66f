#include "engine/scene/Content.h"

#include <fstream>
#include <sstream>

#ifndef SPOKES_CONTENT_DIR
#define SPOKES_CONTENT_DIR "content"
#endif

namespace spokes::Content {

namespace {
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = SPOKES_CONTENT_DIR;
  return root;
}
}  // namespace

std::filesystem::path Root() { return RootSlot(); }
void SetRoot(const std::filesystem::path& root) { RootSlot() = root; }

std::filesystem::path ScenePath(const std::string& sceneName) {
  return Root() / "scenes" / (sceneName + ".json");
}

std::filesystem::path TemplatePath(const std::string& resourcePath) {
  return Root() / "resources" / (resourcePath + ".json");
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace spokes::Content
