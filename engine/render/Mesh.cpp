#include "engine/render/Mesh.h"

#include <epoxy/gl.h>
#include "engine/log/Log.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/GpuContext.h"

namespace spokes {

Mesh::~Mesh() { ReleaseGpu(); }

bool Mesh::Validate() const {
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} indices do not make whole triangles", name, indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      Log::Error("Mesh '{}': index {} points past its {} vertices", name, i, vertices.size());
      return false;
    }
  }
  return true;
}

bool Mesh::MarkChanged() {
  ++version_;
  valid_ = Validate();
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vector3(0);
    return valid_;
  }
  boundsMin_ = boundsMax_ = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
  return valid_;
}

bool Mesh::Draw() const {
  if (indices.empty() || !valid_) return false;
  uint64_t context = GpuContext::current();
  if (context == 0) return false;
  if (vao_ != 0 && contextGeneration_ != context) vao_ = vbo_ = ibo_ = 0;  // context is gone
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    contextGeneration_ = context;
    uploadedVersion_ = 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  } else {
    glBindVertexArray(vao_);
  }
  if (uploadedVersion_ != version_) {
    // Meshes filled without MarkChanged() are checked here: a bad index would read past the buffer.
    if (!Validate()) {
      valid_ = false;  // logged once, not every frame
      return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    uploadedVersion_ = version_;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  return true;
}

void Mesh::ReleaseGpu() const {
  if (vao_ != 0 && contextGeneration_ == GpuContext::current()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

}  // namespace spokes
