/*
 * Keeps one process-wide generator behind a mutex and gets a document's text from its file or from
 * that generator. Callers work on a shared copy of the pointer, so the lock is not held while a
 * document is being made.
 */
#include "engine/scene/GeneratedContent.h"

#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/scene/Content.h"

namespace spokes::Content {

namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<const Generator> generator;
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// A copy of the registered generator, so a call in progress keeps it while another replaces it.
std::shared_ptr<const Generator> Current() {
  Slot& slot = TheSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  return slot.generator;
}

std::filesystem::path FileOf(DocumentKind kind, const std::string& name) {
  return kind == DocumentKind::Scene ? ScenePath(name) : TemplatePath(name);
}

}  // namespace

void SetGenerator(Generator generator) {
  // A generator lacking either function is stored as null, so the other functions test just the
  // pointer before calling it.
  auto made = generator.makes && generator.make
                  ? std::make_shared<const Generator>(std::move(generator))
                  : nullptr;
  Slot& slot = TheSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.generator = std::move(made);
}

// This does not look for a file, so it can be true for a name that ReadDocument reads from disk.
bool Generates(DocumentKind kind, const std::string& name) {
  auto generator = Current();
  return generator && generator->makes(kind, name);
}

std::optional<std::string> ReadDocument(DocumentKind kind, const std::string& name,
                                        std::string& source, std::string& error) {
  const std::filesystem::path file = FileOf(kind, name);
  std::error_code ec;
  auto generator = Current();
  if (!std::filesystem::exists(file, ec) && generator && generator->makes(kind, name)) {
    std::optional<GeneratedDocument> doc = generator->make(kind, name, error);
    if (!doc) return std::nullopt;
    source = doc->source;
    return std::move(doc->text);
  }
  source = file.string();
  // Also reached when nobody has the name; ReadText then gives the error, naming the expected
  // file.
  return ReadText(file, error);
}

}  // namespace spokes::Content
