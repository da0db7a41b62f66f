#include "gameplay/levels/LevelRecipes.h"

#include "engine/scene/Content.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/SafeName.h"
#include "gameplay/levels/LevelBuilder.h"

namespace spokes {

namespace {

// The level a scene name or template path asks for, or "" when it names no level.
std::string LevelName(Content::DocumentKind kind, const std::string& name) {
  if (!IsSafeContentName(name)) return "";
  if (kind == Content::DocumentKind::Scene) return name.find('/') == std::string::npos ? name : "";
  const std::string folder = kLevelTemplateFolder;
  if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0) return "";
  const std::string level = name.substr(folder.size());
  return level.find('/') == std::string::npos ? level : "";
}

// Off-road recipes are scenes, the others templates; a recipe that cannot be read is offered as
// either, so that loading it reports what is wrong with it.
bool Makes(Content::DocumentKind kind, const std::string& name) {
  const std::string level = LevelName(kind, name);
  std::error_code ec;
  if (level.empty() || !std::filesystem::is_regular_file(RecipePath(level), ec)) return false;
  std::string error;
  const auto text = Content::ReadText(RecipePath(level), error);
  const auto recipeKind = text ? RecipeKindOf(*text) : std::nullopt;
  if (!recipeKind) return true;
  return (*recipeKind == RecipeKind::Offroad) == (kind == Content::DocumentKind::Scene);
}

std::optional<Content::GeneratedDocument> Make(Content::DocumentKind kind, const std::string& name,
                                               std::string& error) {
  const std::string level = LevelName(kind, name);
  const std::filesystem::path file = RecipePath(level);
  auto text = Content::ReadText(file, error);
  if (!text) return std::nullopt;
  BuiltLevel built = BuildLevel(*text, level, file.string());
  if (built.ok) {
    const bool isScene = built.kind == RecipeKind::Offroad;
    if (isScene != (kind == Content::DocumentKind::Scene)) {
      error = file.string() + ": " +
              (isScene ? "an off-road track is the scene '" + level + "', not a template"
                       : "a course is the template '" + std::string(kLevelTemplateFolder) + level +
                             "', not a scene");
      return std::nullopt;
    }
    return Content::GeneratedDocument{file.string() + " (built)", std::move(built.document)};
  }
  error.clear();
  for (const std::string& e : built.errors) error += (error.empty() ? "" : "\n") + e;
  return std::nullopt;
}

// The game's content loader knows the levels from the start.
const bool kRegistered = (RegisterLevelRecipes(), true);

}  // namespace

std::filesystem::path RecipePath(const std::string& name) {
  return Content::Root() / "levels" / (name + ".json");
}

void RegisterLevelRecipes() {
  Content::SetGenerator({Makes, Make});
}

}  // namespace spokes
