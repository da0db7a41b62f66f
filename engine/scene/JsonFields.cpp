#include "engine/scene/JsonFields.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/math/Euler.h"

namespace spokes {

using nlohmann::json;

struct JsonFieldReader::Frame {
  const json* node;
  bool isList;
  size_t index = 0;
  std::string name;
  std::set<std::string> seen;
};

JsonFieldReader::JsonFieldReader(const json& fields, std::string where, RefResolver refs,
                                 AssetResolver assets, std::vector<std::string>& errors)
    : where_(std::move(where)), refs_(std::move(refs)), assets_(std::move(assets)), errors_(errors) {
  static const json empty = json::object();
  const json* root = fields.is_object() ? &fields : &empty;
  if (!fields.is_object() && !fields.is_null()) errors_.push_back(where_ + ": \"fields\" must be an object");
  stack_.push_back({root, false, 0, "", {}});
}

JsonFieldReader::~JsonFieldReader() = default;

std::string JsonFieldReader::Path(const char* name) const {
  std::string path;
  for (size_t i = 1; i < stack_.size(); ++i) {
    if (!path.empty() && stack_[i].name[0] != '[') path += ".";
    path += stack_[i].name;
  }
  if (stack_.back().isList) {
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

const json* JsonFieldReader::Take(const char* name) {
  Frame& f = stack_.back();
  if (f.isList) {
    if (f.index >= f.node->size()) return nullptr;
    return &(*f.node)[f.index++];
  }
  if (!name) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  f.seen.insert(name);
  return &*it;
}

void JsonFieldReader::Finish() {
  Frame& f = stack_.front();
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.seen.count(it.key())) errors_.push_back(where_ + ": unknown field '" + it.key() + "'");
}

void JsonFieldReader::Value(const char* name, bool& v) {
  if (const json* j = Take(name)) {
    if (j->is_boolean()) v = j->get<bool>();
    else if (j->is_number_integer()) v = j->get<int>() != 0;
    else Fail(name, "expected true or false");
  }
}

void JsonFieldReader::Value(const char* name, int& v) {
  if (const json* j = Take(name)) {
    if (j->is_number_integer()) v = j->get<int>();
    else if (j->is_boolean()) v = j->get<bool>() ? 1 : 0;
    else if (j->is_number_float() && j->get<double>() == static_cast<int>(j->get<double>())) v = static_cast<int>(j->get<double>());
    else Fail(name, "expected a whole number");
  }
}

void JsonFieldReader::Value(const char* name, float& v) {
  if (const json* j = Take(name)) {
    if (j->is_number()) v = j->get<float>();
    else if (j->is_string() && (j->get<std::string>() == "Infinity" || j->get<std::string>() == "inf")) v = std::numeric_limits<float>::infinity();
    else Fail(name, "expected a number");
  }
}

void JsonFieldReader::Value(const char* name, double& v) {
  if (const json* j = Take(name)) {
    if (j->is_number()) v = j->get<double>();
    else Fail(name, "expected a number");
  }
}

void JsonFieldReader::Value(const char* name, std::string& v) {
  if (const json* j = Take(name)) {
    if (j->is_string()) v = j->get<std::string>();
    else Fail(name, "expected a string");
  }
}

template <class V>
void JsonFieldReader::ReadVector(const char* name, V& v, int n) {
  if (const json* j = Take(name)) {
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
      Fail(name, "expected an array of " + std::to_string(n) + " numbers");
      return;
    }
    for (int i = 0; i < n; ++i) {
      if (!(*j)[i].is_number()) {
        Fail(name, "expected an array of " + std::to_string(n) + " numbers");
        return;
      }
    }
    for (int i = 0; i < n; ++i) v[i] = (*j)[i].template get<typename V::value_type>();
  }
}

void JsonFieldReader::Value(const char* name, Vector2& v) { ReadVector(name, v, 2); }
void JsonFieldReader::Value(const char* name, Vector3& v) { ReadVector(name, v, 3); }
void JsonFieldReader::Value(const char* name, Vector4& v) { ReadVector(name, v, 4); }
void JsonFieldReader::Value(const char* name, Vector2Int& v) { ReadVector(name, v, 2); }

void JsonFieldReader::Value(const char* name, Quaternion& v) {
  if (const json* j = Take(name)) {
    bool numbers = j->is_array() && std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); });
    if (numbers && j->size() == 3) {
      v = Euler((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
    } else if (numbers && j->size() == 4) {
      v = glm::normalize(Quaternion((*j)[3].get<float>(), (*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()));
    } else {
      Fail(name, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }
  }
}

void JsonFieldReader::Value(const char* name, Color& v) {
  if (const json* j = Take(name)) {
    if (j->is_array() && (j->size() == 3 || j->size() == 4) &&
        std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); })) {
      v = Color((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() == 4 ? (*j)[3].get<float>() : 1.0f);
      return;
    }
    if (j->is_string()) {
      std::string s = j->get<std::string>();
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

void JsonFieldReader::Value(const char* name, Argument& v) {
  if (const json* j = Take(name)) {
    if (j->is_null()) v = std::monostate{};
    else if (j->is_boolean()) v = j->get<bool>();
    else if (j->is_number_integer()) v = j->get<int>();
    else if (j->is_number()) v = j->get<float>();
    else if (j->is_string()) v = j->get<std::string>();
    else if (j->is_object()) {
      Object* o = nullptr;
      std::string error;
      if (refs_ && refs_(*j, o, error)) v = o;
      else Fail(name, error.empty() ? "bad reference" : error);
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
  if (!refs_ || !refs_(*j, o, error)) {
    Fail(name, error.empty() ? "reference names nothing" : error);
    return;
  }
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
  if (!assets_ || !assets_(*j, slot.Type(), a, error)) {
    Fail(name, error.empty() ? "no such asset" : error);
    return;
  }
  if (!slot.Set(a)) Fail(name, "asset of the wrong type");
}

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
      std::string path = Path(nullptr);
      errors_.push_back(where_ + ": unknown field '" + (path.empty() ? "" : path + ".") + it.key() + "'");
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

void JsonFieldReader::EndList() { stack_.pop_back(); }

// ---- writer ------------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter(json& out, std::function<std::string(Object*)> localId,
                                 std::vector<Object*>& externals,
                                 std::vector<std::shared_ptr<Asset>>& assets)
    : localId_(std::move(localId)), externals_(externals), assets_(assets) {
  out = json::object();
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

void JsonFieldWriter::Value(const char* name, bool& v) { Put(name, v); }
void JsonFieldWriter::Value(const char* name, int& v) { Put(name, v); }
void JsonFieldWriter::Value(const char* name, float& v) {
  if (std::isinf(v)) Put(name, "Infinity");
  else Put(name, v);
}
void JsonFieldWriter::Value(const char* name, double& v) { Put(name, v); }
void JsonFieldWriter::Value(const char* name, std::string& v) { Put(name, v); }
void JsonFieldWriter::Value(const char* name, Vector2& v) { Put(name, json::array({v.x, v.y})); }
void JsonFieldWriter::Value(const char* name, Vector3& v) { Put(name, json::array({v.x, v.y, v.z})); }
void JsonFieldWriter::Value(const char* name, Vector4& v) { Put(name, json::array({v.x, v.y, v.z, v.w})); }
void JsonFieldWriter::Value(const char* name, Vector2Int& v) { Put(name, json::array({v.x, v.y})); }
void JsonFieldWriter::Value(const char* name, Quaternion& v) { Put(name, json::array({v.x, v.y, v.z, v.w})); }
void JsonFieldWriter::Value(const char* name, Color& v) { Put(name, json::array({v.r, v.g, v.b, v.a})); }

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
        if constexpr (std::is_same_v<A, std::monostate>) Put(name, nullptr);
        else if constexpr (std::is_same_v<A, Object*>) Put(name, RefValue(a));
        else Put(name, a);
      },
      v);
}

void JsonFieldWriter::Reference(const char* name, RefSlot& slot) { Put(name, RefValue(slot.Get())); }

void JsonFieldWriter::AssetReference(const char* name, AssetSlot& slot) {
  std::shared_ptr<Asset> a = slot.Get();
  if (!a) {
    Put(name, nullptr);
    return;
  }
  assets_.push_back(a);
  Put(name, json{{"ext", assets_.size() - 1}});
}

bool JsonFieldWriter::BeginRecord(const char* name) {
  Put(name, json::object());
  json& top = *stack_.back();
  stack_.push_back(top.is_array() ? &top.back() : &top[name]);
  return true;
}

void JsonFieldWriter::EndRecord() { stack_.pop_back(); }

bool JsonFieldWriter::BeginList(const char* name, size_t& count) {
  (void)count;
  Put(name, json::array());
  json& top = *stack_.back();
  stack_.push_back(top.is_array() ? &top.back() : &top[name]);
  return true;
}

void JsonFieldWriter::EndList() { stack_.pop_back(); }

}  // namespace spokes
