/*
 * Loads named materials and meshes from JSON files in the content folder. Static initialisation
 * registers both loaders with Assets; each one has ReadRecord fill a plain record through its
 * Fields list, then builds the shared object from it. Failures are logged here and come back as
 * nullptr.
 */
#include "engine/render/RenderAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDescription.h"
#include "engine/scene/Content.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonFields.h"

namespace spokes {

namespace {

// Reads content/<folder>/<name>.json into a record through its field list. Names are plain
// file names: no folders, no way out of the content folder.
template <class Record>
bool ReadRecord(const char* folder, const std::string& name, Record& record) {
  // Any name containing two dots in a row is refused, even a harmless-looking "a..b", and so is
  // either kind of slash, whatever the platform.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos) {
    Log::Error("{} asset name '{}' is not a plain file name", folder, name);
    return false;
  }
  std::filesystem::path file = Content::Root() / folder / (name + ".json");
  std::string error;
  auto text = Content::ReadText(file, error);
  if (!text) {
    Log::Error("{}", error);
    return false;
  }
  nlohmann::json json;
  if (!ParseContentJson(*text, file.string(), json, error)) {
    Log::Error("{}", error);
    return false;
  }
  if (!json.is_object()) {
    Log::Error("{}: not a JSON object", file.string());
    return false;
  }
  // Problems are gathered and logged one by one. A single one fails the load, though the record
  // may already be partly filled, so callers must discard it on false.
  std::vector<std::string> errors;
  JsonFieldReader reader(json, file.string(), nullptr, nullptr, errors);
  record.Fields(reader);
  reader.Finish();
  for (const std::string& e : errors) Log::Error("{}", e);
  return errors.empty();
}

struct MaterialRecord {
  Color color{};
  void Fields(FieldVisitor& v) { v.Field("color", color); }
};

// The constant exists for its initialiser, which registers the loaders before anything can ask for
// these assets by name in main.
const bool kRegistered = [] {
  Assets::RegisterLoader<Material>(RenderAssets::LoadMaterial);
  Assets::RegisterLoader<Mesh>(RenderAssets::LoadMesh);
  return true;
}();

}  // namespace

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& name) {
  MaterialRecord record;
  if (!ReadRecord("materials", name, record)) return nullptr;
  auto m = std::make_shared<Material>(record.color);
  m->name = name;
  return m;
}

std::shared_ptr<Mesh> RenderAssets::LoadMesh(const std::string& name) {
  MeshDescription d;
  if (!ReadRecord("meshes", name, d)) return nullptr;
  // Mesh files share their description type with other uses, so the reference field can be read
  // here; refusing it rules out chains and loops of names.
  if (!d.asset.empty()) {
    Log::Error("meshes/{}.json: a named mesh cannot name another ('{}')", name, d.asset);
    return nullptr;
  }
  std::string error;
  auto built = d.Build(error);
  if (!built) {
    Log::Error("meshes/{}.json: {}", name, error);
    return nullptr;
  }
  return built;
}

}  // namespace spokes
