// Feeds one input to the content loaders as every kind of content file at once: a scene, a
// template, a material and a mesh, all named "Fuzz", in a content folder whose other templates,
// materials and meshes are the game's own. Each input gets a fresh engine, so nothing one input
// loaded or failed to load is remembered for the next. The engine runs without physics, sound
// or UI (components that need them say so and go on): the loaders are what is under test, and a
// physics world per input would cost twenty times the load.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;
using namespace spokes;

namespace {

fs::path root;

// A writable content folder: the game's own content linked in, plus room for the input.
void MakeContentFolder() {
  const fs::path shm = "/dev/shm";
  root = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
         ("spokes-fuzz-" + std::to_string(::getpid()));
  const fs::path game = fs::path(SPOKES_SOURCE_DIR) / "content";
  for (const char* folder : {"scenes", "resources", "materials", "meshes"}) {
    fs::create_directories(root / folder);
    for (const auto& entry : fs::directory_iterator(game / folder))
      fs::create_symlink(entry.path(), root / folder / entry.path().filename());
  }
  Content::SetRoot(root);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(root, ec);
  });
}

void Write(const char* relative, const uint8_t* data, size_t size) {
  std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetLevel(LogLevel::Off);
  MakeContentFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* file :
       {"scenes/Fuzz.json", "resources/Fuzz.json", "materials/Fuzz.json", "meshes/Fuzz.json"})
    Write(file, data, size);
  Engine engine;
  engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
  SceneManager::LoadScene("Fuzz");
  Resources::Load("Fuzz");
  Assets::Load<Material>("Fuzz");
  Assets::Load<Mesh>("Fuzz");
  engine.Frame(1.0 / 60);
  return 0;
}
