#pragma once
// How the game finds its built levels: a recipe content/levels/NAME.json is the scene NAME when
// it is an off-road track ("Level1".."Level15") and the template "Levels/NAME" when it is a stunt
// course or the free ride ("Levels/Stunt0".."Levels/Stunt24", "Levels/FreeRide"). The builder is
// registered with the content loader when the program starts, so these names load like files
// (from the content folder in use, --content included) and nothing is generated at build time;
// a hand-written file of the same name wins.
#include <filesystem>
#include <string>

namespace spokes {

// Where the templates of built stunt courses and the free ride live.
inline constexpr const char* kLevelTemplateFolder = "Levels/";

// The recipe file of level `name` in the content folder in use.
std::filesystem::path RecipePath(const std::string& name);
// Registers the builder with the content loader (done once at start; again after a test
// replaced the generator).
void RegisterLevelRecipes();

}  // namespace spokes
