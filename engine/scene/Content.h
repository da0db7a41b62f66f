#pragma once
// Where the game's authored content lives (scenes, templates, level recipes, generated assets).
#include <filesystem>
#include <optional>
#include <string>

namespace spokes::Content {

std::filesystem::path Root();  // default: the source tree's content/
void SetRoot(const std::filesystem::path& root);
std::filesystem::path ScenePath(const std::string& sceneName);        // scenes/NAME.json
std::filesystem::path TemplatePath(const std::string& resourcePath);  // resources/PATH.json
// Reads a whole file; nullopt (and `error` set) when it cannot be read or is larger than
// ContentLimits::kMaxDocumentBytes.
std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error);

}  // namespace spokes::Content
