/*
 * Builds paths under one process-wide content root and reads files whole, reporting failure
 * through `error` instead of throwing for a missing or oversized file.
 */
#include "engine/scene/Content.h"

#include <fstream>

#include "engine/scene/ContentLimits.h"

#ifndef SPOKES_CONTENT_DIR
#define SPOKES_CONTENT_DIR "content"
#endif

namespace spokes::Content {

namespace {
std::filesystem::path& RootSlot() {
  // Made on first call, so code that runs during static initialisation can already ask for a path.
  // SetRoot assigns it without a lock, so call that before other threads use paths.
  static std::filesystem::path root = SPOKES_CONTENT_DIR;
  return root;
}
}  // namespace

std::filesystem::path Root() {
  return RootSlot();
}
void SetRoot(const std::filesystem::path& root) {
  RootSlot() = root;
}

std::filesystem::path ScenePath(const std::string& sceneName) {
  return Root() / "scenes" / (sceneName + ".json");
}

std::filesystem::path TemplatePath(const std::string& resourcePath) {
  return Root() / "resources" / (resourcePath + ".json");
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read " + file.string() + " (not a file)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // Checked before the text is allocated, so a huge file costs no memory. A file of exactly the
  // limit is accepted.
  if (ec || size > ContentLimits::kMaxDocumentBytes) {
    error = ec ? "cannot read " + file.string()
               : file.string() + ": larger than " +
                     std::to_string(ContentLimits::kMaxDocumentBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));  // a file that shrank meanwhile
  return text;
}

}  // namespace spokes::Content
