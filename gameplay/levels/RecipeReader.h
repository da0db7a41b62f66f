#pragma once
// Reading one object of a level recipe (the recipe itself, a piece, the terrain...) with every
// field checked: type, range, spelling. A recipe is written by hand and may be hostile, so each
// value is bounded and each mistake becomes a message naming the recipe, the part and the field;
// unknown keys are mistakes too (a misspelt "lenght" would otherwise be silently ignored).
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class RecipeReader {
 public:
  // `where` names the part for messages, e.g. "content/levels/Stunt1.json: piece 3 (gap)".
  RecipeReader(const nlohmann::json& object, std::string where, std::vector<std::string>& errors);

  bool isObject() const { return object_.is_object(); }
  bool Has(const char* key) const;
  // A number in min..max; `fallback` when the key is absent (and when it is bad, after the error).
  float Number(const char* key, float fallback, float min, float max);
  float RequiredNumber(const char* key, float min, float max);
  int Integer(const char* key, int fallback, int min, int max);
  int RequiredInteger(const char* key, int min, int max);
  bool Flag(const char* key, bool fallback);
  // One of `choices`; `fallback` when absent.
  std::string Choice(const char* key, const std::string& fallback,
                     std::initializer_list<const char*> choices);
  std::string RequiredChoice(const char* key, std::initializer_list<const char*> choices);
  // A string of 1..maxLength letters, digits, '_', '-', '/' and spaces (template paths, names).
  std::string Name(const char* key, size_t maxLength);
  // [x, z] with each coordinate in -limit..limit.
  Vector2 Point2(const char* key, Vector2 fallback, float limit);
  // The array under `key` with at most maxLength entries, or nullptr (absent, or bad: error).
  const nlohmann::json* Array(const char* key, size_t maxLength, bool required);
  // The object under `key`, or nullptr (absent, or not an object: error).
  const nlohmann::json* Object(const char* key, bool required);

  // Reports every key that no call above asked for.
  void Finish();

  const std::string& where() const { return where_; }
  void Fail(const std::string& key, const std::string& what);

 private:
  const nlohmann::json* Find(const char* key);

  const nlohmann::json& object_;
  std::string where_;
  std::vector<std::string>& errors_;
  std::set<std::string> asked_;
};

}  // namespace spokes
