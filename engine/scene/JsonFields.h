#pragma once
// Reading and writing a component's declared fields as JSON (scene files, templates, copies).
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace spokes {

// A JSON number as an int: whole and within int's range; false for anything else.
bool JsonToInt(const nlohmann::json& value, int& out);
// A JSON number as a float: within float's range; false for anything else.
bool JsonToFloat(const nlohmann::json& value, float& out);

// Resolves a reference value ({"ref": id}, {"template": path}, {"ext": n}) to an object.
// Returns false with `error` set when the value names nothing.
using RefResolver =
    std::function<bool(const nlohmann::json& value, Object*& out, std::string& error)>;
// Resolves an asset value (a name, or {"ext": n}) of the given type.
using AssetResolver = std::function<bool(const nlohmann::json& value, std::type_index type,
                                         std::shared_ptr<Asset>& out, std::string& error)>;

// Fills fields from a JSON object. Fields absent from it keep their values. Every problem is
// reported as "<where>: field '<path>': <what>" into `errors`; unknown keys are problems too.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const nlohmann::json& fields, std::string where, RefResolver refs,
                  AssetResolver assets, std::vector<std::string>& errors);
  ~JsonFieldReader() override;
  void Finish();  // reports the keys no field consumed

  void Value(const char* name, bool& v) override;
  void Value(const char* name, int& v) override;
  void Value(const char* name, float& v) override;
  void Value(const char* name, double& v) override;
  void Value(const char* name, std::string& v) override;
  void Value(const char* name, Vector2& v) override;
  void Value(const char* name, Vector3& v) override;
  void Value(const char* name, Vector4& v) override;
  void Value(const char* name, Vector2Int& v) override;
  void Value(const char* name, Quaternion& v) override;
  void Value(const char* name, Color& v) override;
  void Value(const char* name, Argument& v) override;
  void Reference(const char* name, RefSlot& slot) override;
  void AssetReference(const char* name, AssetSlot& slot) override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;

 private:
  struct Frame;
  const nlohmann::json* Take(const char* name);
  std::string Path(const char* name) const;
  void Fail(const char* name, const std::string& what);
  template <class V>
  void ReadVector(const char* name, V& v, int n);

  std::vector<Frame> stack_;
  std::string where_;
  RefResolver refs_;
  AssetResolver assets_;
  std::vector<std::string>& errors_;
};

// Writes fields into a JSON object. References to objects in `local` become {"ref": id}; others
// go to the external table as {"ext": n}; assets always go to the asset table as {"ext": n}.
class JsonFieldWriter final : public FieldVisitor {
 public:
  JsonFieldWriter(nlohmann::json& out, std::function<std::string(Object*)> localId,
                  std::vector<Object*>& externals, std::vector<std::shared_ptr<Asset>>& assets);
  ~JsonFieldWriter() override;

  void Value(const char* name, bool& v) override;
  void Value(const char* name, int& v) override;
  void Value(const char* name, float& v) override;
  void Value(const char* name, double& v) override;
  void Value(const char* name, std::string& v) override;
  void Value(const char* name, Vector2& v) override;
  void Value(const char* name, Vector3& v) override;
  void Value(const char* name, Vector4& v) override;
  void Value(const char* name, Vector2Int& v) override;
  void Value(const char* name, Quaternion& v) override;
  void Value(const char* name, Color& v) override;
  void Value(const char* name, Argument& v) override;
  void Reference(const char* name, RefSlot& slot) override;
  void AssetReference(const char* name, AssetSlot& slot) override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;

 private:
  void Put(const char* name, nlohmann::json value);
  nlohmann::json RefValue(Object* o);
  std::vector<nlohmann::json*> stack_;
  std::function<std::string(Object*)> localId_;
  std::vector<Object*>& externals_;
  std::vector<std::shared_ptr<Asset>>& assets_;
};

}  // namespace spokes
