/*
 * Looks up the fields of one JSON object, checks each value and hands back either the value or a
 * substitute, so the caller can read on after a mistake and gather further messages. The typed
 * getters fetch through Find, which also records the key as asked for. Finish compares that record
 * with the object's keys, so it has to come after the last getter.
 */
#include "gameplay/levels/RecipeReader.h"

#include <cmath>
#include <sstream>

namespace spokes {

using nlohmann::json;

namespace {

std::string Range(double min, double max) {
  std::ostringstream s;
  s << min << " to " << max;
  return s.str();
}

std::string ChoiceList(std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  return list;
}

// A dot is not accepted, so "a.b" is refused, and so are the bytes of non-ASCII letters, which lie
// outside these ranges.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '/' || c == ' ';
}

}  // namespace

// The object and the error list are held by reference, so both must outlive the reader. The body
// uses where_ because the parameter has been moved from.
RecipeReader::RecipeReader(const json& object, std::string where, std::vector<std::string>& errors)
    : object_(object), where_(std::move(where)), errors_(errors) {
  if (!object_.is_object()) errors_.push_back(where_ + ": must be a JSON object");
}

void RecipeReader::Fail(const std::string& key, const std::string& what) {
  errors_.push_back(where_ + ": \"" + key + "\" " + what);
}

// Does not mark the key as asked for: a key tested here but never read is still reported by
// Finish.
bool RecipeReader::Has(const char* key) const {
  return object_.is_object() && object_.contains(key);
}

const json* RecipeReader::Find(const char* key) {
  asked_.insert(key);
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

float RecipeReader::Number(const char* key, float fallback, float min, float max) {
  const json* v = Find(key);
  if (!v) return fallback;
  // NaN compares false with both limits, so the range test alone would let it pass. The comparison
  // is made in double, before the value is narrowed to float.
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min ||
      v->get<double>() > max) {
    Fail(key, "must be a number from " + Range(min, max));
    return fallback;
  }
  return v->get<float>();
}

float RecipeReader::RequiredNumber(const char* key, float min, float max) {
  if (!Has(key)) {
    asked_.insert(key);
    Fail(key, "is missing (a number from " + Range(min, max) + ")");
    return min;
  }
  return Number(key, min, min, max);
}

int RecipeReader::Integer(const char* key, int fallback, int min, int max) {
  const json* v = Find(key);
  if (!v) return fallback;
  // 3.0 is refused, as the library stores it as a floating-point number. The limits are compared
  // as long long, so 5000000000 is rejected before the cast to int could cut it.
  if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
    Fail(key, "must be a whole number from " + Range(min, max));
    return fallback;
  }
  return static_cast<int>(v->get<long long>());
}

int RecipeReader::RequiredInteger(const char* key, int min, int max) {
  if (!Has(key)) {
    asked_.insert(key);
    Fail(key, "is missing (a whole number from " + Range(min, max) + ")");
    return min;
  }
  return Integer(key, min, min, max);
}

bool RecipeReader::Flag(const char* key, bool fallback) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Fail(key, "must be true or false");
    return fallback;
  }
  return v->get<bool>();
}

std::string RecipeReader::Choice(const char* key, const std::string& fallback,
                                 std::initializer_list<const char*> choices) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_string()) {
    for (const char* c : choices)
      if (v->get<std::string>() == c) return c;
  }
  Fail(key, "must be one of " + ChoiceList(choices));
  return fallback;
}

std::string RecipeReader::RequiredChoice(const char* key,
                                         std::initializer_list<const char*> choices) {
  if (!Has(key)) {
    asked_.insert(key);
    Fail(key, "is missing (one of " + ChoiceList(choices) + ")");
    return "";
  }
  // An empty string comes back for an unlisted value as well as for a missing one, so callers have
  // to expect it beside the choices.
  return Choice(key, "", choices);
}

std::string RecipeReader::Name(const char* key, size_t maxLength) {
  const json* v = Find(key);
  // An absent key fails here just like a bad value, so a name is in effect required.
  bool ok = v && v->is_string() && !v->get<std::string>().empty() &&
            v->get<std::string>().size() <= maxLength;
  if (ok)
    for (char c : v->get<std::string>()) ok = ok && IsNameChar(c);
  if (ok && v->get<std::string>().find("..") != std::string::npos) ok = false;
  if (!ok) {
    Fail(key, "must be a name of 1 to " + std::to_string(maxLength) +
                  " letters, digits, '_', '-', '/' or spaces");
    return "";
  }
  return v->get<std::string>();
}

Vector2 RecipeReader::Point2(const char* key, Vector2 fallback, float limit) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
      std::abs((*v)[0].get<double>()) > limit || std::abs((*v)[1].get<double>()) > limit) {
    Fail(key, "must be [x, z] with each from " + Range(-limit, limit));
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

const json* RecipeReader::Array(const char* key, size_t maxLength, bool required) {
  const json* v = Find(key);
  if (!v) {
    if (required) Fail(key, "is missing (a list)");
    return nullptr;
  }
  if (!v->is_array()) {
    Fail(key, "must be a list");
    return nullptr;
  }
  // A list that is too long is refused whole, not cut short. An empty list passes and is returned,
  // and the entries themselves are left for the caller to check.
  if (v->size() > maxLength) {
    Fail(key, "holds " + std::to_string(v->size()) + " entries; at most " +
                  std::to_string(maxLength) + " are allowed");
    return nullptr;
  }
  return v;
}

const json* RecipeReader::Object(const char* key, bool required) {
  const json* v = Find(key);
  if (!v) {
    if (required) Fail(key, "is missing");
    return nullptr;
  }
  if (!v->is_object()) {
    Fail(key, "must be a JSON object");
    return nullptr;
  }
  return v;
}

void RecipeReader::Finish() {
  // The constructor has already reported a value that is no object, and there are no keys to
  // compare.
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!asked_.count(it.key())) errors_.push_back(where_ + ": unknown field \"" + it.key() + "\"");
}

}  // namespace spokes
