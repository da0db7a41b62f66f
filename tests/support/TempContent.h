/*
 * Points the global content root at a fresh folder for as long as an object lives, and writes test
 * files into it.
 */
#pragma once
// A throw-away content folder for tests that load scenes and templates from files.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Content.h"

namespace spokes::test {

class TempContent {
 public:
  TempContent() : previous_(Content::Root()) {
    // The process id keeps test processes running side by side apart, and the counter separates
    // objects within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("spokes-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "resources");
    Content::SetRoot(root_);
  }
  // Each object puts back the root it found, so nested ones must end in reverse order of creation.
  ~TempContent() {
    Content::SetRoot(previous_);
    // With an error code, a failed deletion does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void Scene(const std::string& name, const std::string& text) {
    Write("scenes/" + name + ".json", text);
  }
  void Template(const std::string& path, const std::string& text) {
    Write("resources/" + path + ".json", text);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace spokes::test
