#pragma once
// A linked GLSL program with its uniforms looked up by name once and cached.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/MathTypes.h"

namespace spokes {

class Shader {
 public:
  // Compiles and links; returns nullptr with the driver's log in error when that fails.
  static std::unique_ptr<Shader> Create(const std::string& name, const char* vertexSource,
                                        const char* fragmentSource, std::string& error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const;
  void Set(const char* uniform, int v) const;
  void Set(const char* uniform, float v) const;
  void Set(const char* uniform, Vector2 v) const;
  void Set(const char* uniform, Vector3 v) const;
  void Set(const char* uniform, Vector4 v) const;
  void Set(const char* uniform, Color c) const;  // as a vec4
  void Set(const char* uniform, const glm::mat3& m) const;
  void Set(const char* uniform, const Matrix4x4& m) const;

 private:
  Shader() = default;
  int Location(const char* uniform) const;

  std::string name_;
  unsigned program_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace spokes
