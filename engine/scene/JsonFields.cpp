/*
 * Moves fields between C++ values and JSON, with a reader and a writer that answer the same calls.
 * Both keep a stack of open containers: inside an object a value goes by name, inside a list by
 * position and the name is ignored. The reader collects errors and carries on, leaving a value it
 * could not convert as it was, and reports keys nobody asked for in EndRecord and Finish. The
 * writer puts what JSON cannot hold, outside objects and assets, into lists and writes their
 * indexes.
 */
#include "engine/scene/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/math/Euler.h"

namespace spokes {

using nlohmann::json;

namespace {
const char* const kWholeNumber = "expected a whole number from -2147483648 to 2147483647";
const char* const kFloatNumber = "expected a number between -3.4e38 and 3.4e38";
}  // namespace

bool JsonToInt(const json& value, int& out) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // This test comes first because is_number_integer is true for unsigned values too. Read as
  // signed, 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    if (i < kMin || i > kMax) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (value.is_number_float()) {
    // Compared as doubles before the cast: casting an out-of-range double to int is undefined.
    const double d = value.get<double>();
    // Phrased as "not in range" so that NaN fails as well. 3.0 is accepted as 3, while 3.5 is
    // refused.
    if (!(d >= kMin && d <= kMax) || d != std::trunc(d)) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool JsonToFloat(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // Refuses infinity and NaN as well as numbers like 1e39 that a float cannot hold. `out` is left
  // untouched.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

namespace {
// Up to four numbers of an array into `out`; false when it is not such an array.
bool ReadFloats(const json& value, float* out) {
  // `out` must have room for four floats. An empty array passes, so callers check the size
  // themselves, and after a failure `out` may be partly filled.
  if (!value.is_array() || value.size() > 4) return false;
  for (size_t i = 0; i < value.size(); ++i)
    if (!JsonToFloat(value[i], out[i])) return false;
  return true;
}
}  // namespace

// One open object or list. `node` points into the caller's document, which must outlive the
// reader. `index` is the next list element to take, `name` the label used in error paths, and
// `seen` the keys already asked for.
struct JsonFieldReader::Frame {
  const json* node;
  bool isList;
  size_t index = 0;
  std::string name;
  std::set<std::string> seen;
};

JsonFieldReader::JsonFieldReader(const json& fields, std::string where, RefResolver refs,
                                 AssetResolver assets, std::vector<std::string>& errors)
    : where_(std::move(where)),
      refs_(std::move(refs)),
      assets_(std::move(assets)),
      errors_(errors) {
  // Stands in for missing fields, so lookups find nothing and the defaults stay. It is static
  // because the stack keeps a pointer to it. Null is accepted silently.
  static const json empty = json::object();
  const json* root = fields.is_object() ? &fields : &empty;
  if (!fields.is_object() && !fields.is_null())
    errors_.push_back(where_ + ": \"fields\" must be an object");
  stack_.push_back({root, false, 0, "", {}});
}

JsonFieldReader::~JsonFieldReader() = default;

std::string JsonFieldReader::Path(const char* name) const {
  std::string path;
  // Starts at 1 because the root has no label. Reading `speed` in the second record of list
  // `points` finds the labels "points" and "[1]" and gives points[1].speed.
  for (size_t i = 1; i < stack_.size(); ++i) {
    if (!path.empty() && stack_[i].name[0] != '[') path += ".";
    path += stack_[i].name;
  }
  if (stack_.back().isList) {
    // Take has already moved the index on, so the element being reported is one back.
    path += "[" + std::to_string(stack_.back().index ? stack_.back().index - 1 : 0) + "]";
  } else if (name) {
    if (!path.empty()) path += ".";
    path += name;
  }
  return path;
}

void JsonFieldReader::Fail(const char* name, const std::string& what) {
  errors_.push_back(where_ + ": field '" + Path(name) + "': " + what);
}

// The value getters read through here. A list element is used up even if its value proves wrong,
// so later reads stay in step. A null result means the field is absent and the caller keeps its
// default.
const json* JsonFieldReader::Take(const char* name) {
  Frame& f = stack_.back();
  if (f.isList) {
    if (f.index >= f.node->size()) return nullptr;
    return &(*f.node)[f.index++];
  }
  if (!name) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  // Marked before the value is checked, so a badly typed field is not reported as unknown too.
  f.seen.insert(name);
  return &*it;
}

// Checks the root object alone, since EndRecord covers nested ones. Call it after the last field
// is read, or fields still to come are reported as unknown.
void JsonFieldReader::Finish() {
  Frame& f = stack_.front();
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.seen.count(it.key())) errors_.push_back(where_ + ": unknown field '" + it.key() + "'");
}

void JsonFieldReader::Value(const char* name, bool& v) {
  if (const json* j = Take(name)) {
    if (j->is_boolean())
      v = j->get<bool>();
    else if (j->is_number_integer())
      v = *j != 0;
    else
      Fail(name, "expected true or false");
  }
}

void JsonFieldReader::Value(const char* name, int& v) {
  if (const json* j = Take(name)) {
    if (j->is_boolean())
      v = j->get<bool>() ? 1 : 0;
    else if (!JsonToInt(*j, v))
      Fail(name, kWholeNumber);
  }
}

void JsonFieldReader::Value(const char* name, float& v) {
  if (const json* j = Take(name)) {
    // JSON has no literal for infinity and JsonToFloat refuses it, so it is spelled as a string.
    if (j->is_string() && (j->get<std::string>() == "Infinity" || j->get<std::string>() == "inf"))
      v = std::numeric_limits<float>::infinity();
    else if (!JsonToFloat(*j, v))
      Fail(name, kFloatNumber);
  }
}

void JsonFieldReader::Value(const char* name, double& v) {
  if (const json* j = Take(name)) {
    if (j->is_number())
      v = j->get<double>();
    else
      Fail(name, "expected a number");
  }
}

void JsonFieldReader::Value(const char* name, std::string& v) {
  if (const json* j = Take(name)) {
    if (j->is_string())
      v = j->get<std::string>();
    else
      Fail(name, "expected a string");
  }
}

template <class V>
void JsonFieldReader::ReadVector(const char* name, V& v, int n) {
  if (const json* j = Take(name)) {
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
      Fail(name, "expected an array of " + std::to_string(n) + " numbers");
      return;
    }
    // Filled as a copy, so [1, "x", 3] leaves `v` as it was instead of changing its first
    // component.
    V read = v;
    for (int i = 0; i < n; ++i) {
      bool ok;
      if constexpr (std::is_same_v<typename V::value_type, int>)
        ok = JsonToInt((*j)[i], read[i]);
      else
        ok = JsonToFloat((*j)[i], read[i]);
      if (!ok) {
        Fail(name,
             "expected an array of " + std::to_string(n) +
                 (std::is_same_v<typename V::value_type, int> ? " whole numbers" : " numbers") +
                 " in range");
        return;
      }
    }
    v = read;
  }
}

void JsonFieldReader::Value(const char* name, Vector2& v) {
  ReadVector(name, v, 2);
}
void JsonFieldReader::Value(const char* name, Vector3& v) {
  ReadVector(name, v, 3);
}
void JsonFieldReader::Value(const char* name, Vector4& v) {
  ReadVector(name, v, 4);
}
void JsonFieldReader::Value(const char* name, Vector2Int& v) {
  ReadVector(name, v, 2);
}

void JsonFieldReader::Value(const char* name, Quaternion& v) {
  if (const json* j = Take(name)) {
    float f[4] = {};
    const bool numbers = ReadFloats(*j, f);
    if (numbers && j->size() == 3) {
      v = Euler(f[0], f[1], f[2]);
    } else if (numbers && j->size() == 4) {
      // The file puts w last, but the constructor takes it first. Normalising lets a file give any
      // length: [0, 0, 0, 2] becomes w = 1.
      v = glm::normalize(Quaternion(f[3], f[0], f[1], f[2]));
    } else {
      Fail(name, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }
  }
}

void JsonFieldReader::Value(const char* name, Color& v) {
  if (const json* j = Take(name)) {
    float f[4] = {0, 0, 0, 1};
    // A colour of three numbers keeps the preset alpha of 1. A JSON string has size 1 here, so it
    // falls through to the hex form.
    if ((j->size() == 3 || j->size() == 4) && ReadFloats(*j, f)) {
      v = Color(f[0], f[1], f[2], f[3]);
      return;
    }
    if (j->is_string()) {
      std::string s = j->get<std::string>();
      // The digits are checked first because std::stoi throws when it finds none. In "#ff8000"
      // byte(1) reads "80", which is 128 / 255, about 0.5.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
        v = Color(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f);
        return;
      }
    }
    Fail(name, "expected a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
  }
}

// The JSON spelling picks the type held: 3 becomes an int and 3.0 a float. A whole number too
// large for int, such as 3000000000, falls through to float and may lose digits.
void JsonFieldReader::Value(const char* name, Argument& v) {
  if (const json* j = Take(name)) {
    if (j->is_null())
      v = std::monostate{};
    else if (j->is_boolean())
      v = j->get<bool>();
    else if (int i = 0; j->is_number_integer() && JsonToInt(*j, i))
      v = i;
    else if (float f = 0; j->is_number() && JsonToFloat(*j, f))
      v = f;
    else if (j->is_string())
      v = j->get<std::string>();
    else if (j->is_object()) {
      Object* o = nullptr;
      std::string error;
      if (refs_ && refs_(*j, o, error))
        v = o;
      else
        Fail(name, error.empty() ? "bad reference" : error);
    } else {
      Fail(name, "expected a number, string, bool, null or reference");
    }
  }
}

void JsonFieldReader::Reference(const char* name, RefSlot& slot) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    slot.Set(nullptr);
    return;
  }
  Object* o = nullptr;
  std::string error;
  if (!j->is_object()) {
    Fail(name, "expected {\"ref\": id}, {\"template\": path} or null");
    return;
  }
  // Objects of any form go to the resolver, including the {"ext": n} that JsonFieldWriter makes.
  if (!refs_ || !refs_(*j, o, error)) {
    Fail(name, error.empty() ? "reference names nothing" : error);
    return;
  }
  // The resolver finds an object without knowing the field's type, so the slot decides whether it
  // fits.
  if (!slot.Set(o)) Fail(name, std::string("the referenced object has no ") + slot.TypeName());
}

void JsonFieldReader::AssetReference(const char* name, AssetSlot& slot) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    slot.Set(nullptr);
    return;
  }
  std::shared_ptr<Asset> a;
  std::string error;
  // The resolver judges the value's form, so there is no object check as in Reference. It is also
  // told which asset type the slot wants.
  if (!assets_ || !assets_(*j, slot.Type(), a, error)) {
    Fail(name, error.empty() ? "no such asset" : error);
    return;
  }
  if (!slot.Set(a)) Fail(name, "asset of the wrong type");
}

// EndRecord must follow when this returns true and must not when it returns false, as nothing was
// pushed then. BeginList and EndList pair the same way.
bool JsonFieldReader::BeginRecord(const char* name) {
  const json* j = Take(name);
  if (!j) return false;
  if (!j->is_object()) {
    Fail(name, "expected an object");
    return false;
  }
  std::string label = name ? name : "[" + std::to_string(stack_.back().index - 1) + "]";
  stack_.push_back({j, false, 0, label, {}});
  return true;
}

void JsonFieldReader::EndRecord() {
  Frame& f = stack_.back();
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.seen.count(it.key())) {
      // The record is still on the stack here, so an unread key `mas` in record `wheel` is
      // reported as wheel.mas.
      std::string path = Path(nullptr);
      errors_.push_back(where_ + ": unknown field '" + (path.empty() ? "" : path + ".") + it.key() +
                        "'");
    }
  stack_.pop_back();
}

bool JsonFieldReader::BeginList(const char* name, size_t& count) {
  const json* j = Take(name);
  if (!j) return false;
  if (!j->is_array()) {
    Fail(name, "expected an array");
    return false;
  }
  count = j->size();
  std::string label = name ? name : "[" + std::to_string(stack_.back().index - 1) + "]";
  stack_.push_back({j, true, 0, label, {}});
  return true;
}

void JsonFieldReader::EndList() {
  // Elements left unread in a list are not reported, unlike unread keys in a record.
  stack_.pop_back();
}

// ---- writer ------------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter(json& out, std::function<std::string(Object*)> localId,
                                 std::vector<Object*>& externals,
                                 std::vector<std::shared_ptr<Asset>>& assets)
    : localId_(std::move(localId)), externals_(externals), assets_(assets) {
  out = json::object();
  // The stack holds pointers into `out`, so `out` must stay in place while the writer is used.
  stack_.push_back(&out);
}

JsonFieldWriter::~JsonFieldWriter() = default;

void JsonFieldWriter::Put(const char* name, json value) {
  json& top = *stack_.back();
  if (top.is_array())
    top.push_back(std::move(value));
  else
    top[name] = std::move(value);
}

void JsonFieldWriter::Value(const char* name, bool& v) {
  Put(name, v);
}
void JsonFieldWriter::Value(const char* name, int& v) {
  Put(name, v);
}
void JsonFieldWriter::Value(const char* name, float& v) {
  if (std::isinf(v))
    Put(name, "Infinity");
  else
    Put(name, v);
}
void JsonFieldWriter::Value(const char* name, double& v) {
  Put(name, v);
}
void JsonFieldWriter::Value(const char* name, std::string& v) {
  Put(name, v);
}
void JsonFieldWriter::Value(const char* name, Vector2& v) {
  Put(name, json::array({v.x, v.y}));
}
void JsonFieldWriter::Value(const char* name, Vector3& v) {
  Put(name, json::array({v.x, v.y, v.z}));
}
void JsonFieldWriter::Value(const char* name, Vector4& v) {
  Put(name, json::array({v.x, v.y, v.z, v.w}));
}
void JsonFieldWriter::Value(const char* name, Vector2Int& v) {
  Put(name, json::array({v.x, v.y}));
}
void JsonFieldWriter::Value(const char* name, Quaternion& v) {
  Put(name, json::array({v.x, v.y, v.z, v.w}));
}
void JsonFieldWriter::Value(const char* name, Color& v) {
  Put(name, json::array({v.r, v.g, v.b, v.a}));
}

// An object with a local id becomes {"ref": id}. Another is appended to the externals and written
// as its index, so the third one added gives {"ext": 2}. An object referenced twice is listed
// twice.
json JsonFieldWriter::RefValue(Object* o) {
  if (!o) return nullptr;
  std::string id = localId_ ? localId_(o) : std::string();
  if (!id.empty()) return json{{"ref", id}};
  externals_.push_back(o);
  return json{{"ext", externals_.size() - 1}};
}

void JsonFieldWriter::Value(const char* name, Argument& v) {
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>)
          Put(name, nullptr);
        else if constexpr (std::is_same_v<A, Object*>)
          Put(name, RefValue(a));
        else
          Put(name, a);
      },
      v);
}

void JsonFieldWriter::Reference(const char* name, RefSlot& slot) {
  Put(name, RefValue(slot.Get()));
}

void JsonFieldWriter::AssetReference(const char* name, AssetSlot& slot) {
  std::shared_ptr<Asset> a = slot.Get();
  if (!a) {
    Put(name, nullptr);
    return;
  }
  // The list shares ownership, which keeps the asset alive until the document is built. Its
  // indexes are separate from those of external objects, though both are written as "ext".
  assets_.push_back(a);
  Put(name, json{{"ext", assets_.size() - 1}});
}

bool JsonFieldWriter::BeginRecord(const char* name) {
  Put(name, json::object());
  json& top = *stack_.back();
  // The pointer is taken after Put has stored the new object. It stays valid while the record is
  // open because writes go to the innermost container, so the array around it does not grow.
  stack_.push_back(top.is_array() ? &top.back() : &top[name]);
  return true;
}

void JsonFieldWriter::EndRecord() {
  stack_.pop_back();
}

// The count is left alone because the caller already knows it when writing; the array grows as
// elements are put.
bool JsonFieldWriter::BeginList(const char* name, size_t& count) {
  (void)count;
  Put(name, json::array());
  json& top = *stack_.back();
  stack_.push_back(top.is_array() ? &top.back() : &top[name]);
  return true;
}

void JsonFieldWriter::EndList() {
  stack_.pop_back();
}

}  // namespace spokes
