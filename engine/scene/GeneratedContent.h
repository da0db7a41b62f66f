#pragma once
// Scenes and templates that the game makes instead of reading them from a file (levels built
// from their recipes). One generator registers here; the scene loader and Resources ask it for a
// name that has no file of its own, so a hand-written file always wins over a made one. The
// generator may be asked from the loader's background thread: it must not touch the engine.
#include <functional>
#include <optional>
#include <string>

namespace spokes::Content {

enum class DocumentKind { Scene, Template };

struct GeneratedDocument {
  std::string source;  // what the document was made from, for messages (a recipe's file)
  std::string text;    // the scene or template document, as its file would hold it
};

struct Generator {
  // Whether it makes scene or template `name`; cheap (nothing is built).
  std::function<bool(DocumentKind, const std::string& name)> makes;
  // Makes it; nullopt with `error` set (naming the source and what is wrong) when it cannot.
  std::function<std::optional<GeneratedDocument>(DocumentKind, const std::string& name,
                                                 std::string& error)>
      make;
};

// Replaces the generator; an empty one removes it.
void SetGenerator(Generator generator);
// Whether the generator makes scene or template `name`.
bool Generates(DocumentKind kind, const std::string& name);
// The text of scene or template `name`: its file when there is one, the generator's document
// otherwise. `source` is set to what names it in messages (the file, or what it was made from).
// nullopt with `error` set when neither has it, or it cannot be read or made.
std::optional<std::string> ReadDocument(DocumentKind kind, const std::string& name,
                                        std::string& source, std::string& error);

}  // namespace spokes::Content
