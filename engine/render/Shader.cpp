/*
 * Builds a GL program from two source strings and sets its uniforms by name. Create compiles both
 * stages, links them and hands back an object only when all of that worked, so a Shader from it
 * holds a linked program. Each Set goes through Location, which asks the driver once per name and
 * afterwards answers from the map. The glUniform calls write to the program in use, so Use must
 * come before Set.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

#include "engine/render/GpuContext.h"

namespace spokes {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed char, so a log of length 0 still reads as an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error =
        (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create(const std::string& name, const char* vertexSource,
                                       const char* fragmentSource, std::string& error) {
  if (GpuContext::current() == 0) {
    error = "shader " + name + ": no OpenGL context";
    return nullptr;
  }
  std::string stageError;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
  // Skipped when the vertex stage failed, so stageError keeps that stage's log.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = "shader " + name + ", " + stageError;
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Still attached, so GL only marks the stages here and frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader " + name + " does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  std::unique_ptr<Shader> shader(new Shader());
  shader->name_ = name;
  shader->program_ = program;
  return shader;
}

Shader::~Shader() {
  // Without a current context a GL call has nothing to act on, so the delete is skipped.
  if (program_ && GpuContext::current() != 0) glDeleteProgram(program_);
}

void Shader::Use() const {
  glUseProgram(program_);
}

int Shader::Location(const char* uniform) const {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, uniform);
  // A name the program lacks gives -1, which is cached too; glUniform calls ignore -1, so setting
  // a uniform that a shader variant has compiled out does nothing.
  locations_.emplace(uniform, loc);
  return loc;
}

void Shader::Set(const char* u, int v) const {
  glUniform1i(Location(u), v);
}
void Shader::Set(const char* u, float v) const {
  glUniform1f(Location(u), v);
}
void Shader::Set(const char* u, Vector2 v) const {
  glUniform2f(Location(u), v.x, v.y);
}
void Shader::Set(const char* u, Vector3 v) const {
  glUniform3f(Location(u), v.x, v.y, v.z);
}
void Shader::Set(const char* u, Vector4 v) const {
  glUniform4f(Location(u), v.x, v.y, v.z, v.w);
}
void Shader::Set(const char* u, Color c) const {
  glUniform4f(Location(u), c.r, c.g, c.b, c.a);
}
void Shader::Set(const char* u, const glm::mat3& m) const {
  // GL_FALSE means no transpose: glm stores matrices column by column, as GL reads them.
  glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* u, const Matrix4x4& m) const {
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace spokes
