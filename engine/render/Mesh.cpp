/*
 * Checks triangle data kept on the CPU, copies it into GL buffers when a draw finds them out of
 * date, and issues instanced draws from them. DrawInstances goes through Bind, which compares
 * version_ with uploadedVersion_ to decide on an upload; MarkChanged raises version_, so the next
 * draw uploads again. The GL handles belong to the context generation they were made in and are
 * dropped when another one is current. A mesh that fails Validate is refused by Bind until a later
 * MarkChanged passes it.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>
#include "engine/log/Log.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/GpuContext.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/VertexArray.h"

namespace spokes {

Mesh::~Mesh() {
  ReleaseGpu();
}

bool Mesh::Validate() const {
  for (const Chunk& c : chunks) {
    // The sum is widened to size_t first: in 32 bits, 4294967295 + 2 would wrap to 1 and pass.
    if (static_cast<size_t>(c.firstIndex) + c.indexCount > indices.size()) {
      Log::Error("Mesh '{}': a chunk reaches past its {} indices", name, indices.size());
      return false;
    }
    if (c.coarse >= 0 && (static_cast<size_t>(c.coarse) >= chunks.size() ||
                          !chunks[static_cast<size_t>(c.coarse)].standIn)) {
      Log::Error("Mesh '{}': a chunk's coarse stand-in {} is not one of its {} stand-in chunks",
                 name, c.coarse, chunks.size());
      return false;
    }
  }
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

// Bounds are recomputed even when validation fails, since they depend on the positions alone.
bool Mesh::MarkChanged() {
  ++version_;
  valid_ = Validate();
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vector3(0);
    return valid_;
  }
  // Seeded from a real vertex, not from zero: positions at x = 5 and 8 give 5..8, where a zero
  // start would give 0..8.
  boundsMin_ = boundsMax_ = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
  return valid_;
}

bool Mesh::DrawInstances(unsigned instanceBuffer, size_t first, int count, int chunk) const {
  if (count <= 0 || instanceBuffer == 0) return false;
  if (chunk >= 0 && static_cast<size_t>(chunk) >= chunks.size()) return false;
  if (!Bind()) return false;
  // The instance attributes point at this draw's run of the buffer (no base instance in GL 3.3).
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Byte offset of the run: an instance is 25 floats, 100 bytes, so first = 3 starts at byte 300.
  const size_t base = first * sizeof(MeshInstance);
  // A matrix attribute is fed one column per location: the model takes 3 to 6, the normal matrix 7
  // to 9.
  for (unsigned i = 0; i < 4; ++i)
    glVertexAttribPointer(
        MeshInstance::kFirstLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
        reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + i * sizeof(Vector4)));
  for (unsigned i = 0; i < 3; ++i)
    glVertexAttribPointer(
        MeshInstance::kFirstLocation + 4 + i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
        reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + i * sizeof(Vector3)));
  uint32_t firstIndex = 0, indexCount = static_cast<uint32_t>(indices.size());
  if (chunk >= 0) {
    firstIndex = chunks[static_cast<size_t>(chunk)].firstIndex;
    indexCount = chunks[static_cast<size_t>(chunk)].indexCount;
  }
  glDrawElementsInstanced(
      GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)), count);
  return true;
}

bool Mesh::Bind() const {
  if (indices.empty() || !valid_) return false;
  uint64_t context = GpuContext::current();
  if (context == 0) return false;
  // The old names are forgotten, not deleted: in the new context the same numbers could belong to
  // other objects.
  if (vao_ != 0 && contextGeneration_ != context) vao_ = vbo_ = ibo_ = 0;  // context is gone
  if (vao_ == 0) {
    VertexArray a = VertexArray::Create(sizeof(MeshVertex), {{3, offsetof(MeshVertex, position)},
                                                             {3, offsetof(MeshVertex, normal)},
                                                             {4, offsetof(MeshVertex, color)}});
    vao_ = a.vao, vbo_ = a.vbo, ibo_ = a.ibo;
    // Divisor 1 advances these attributes once per copy instead of once per vertex. The vertex
    // array remembers this, so only the pointers are set again for each draw.
    for (unsigned i = 0; i < MeshInstance::kLocations; ++i) {
      glEnableVertexAttribArray(MeshInstance::kFirstLocation + i);
      glVertexAttribDivisor(MeshInstance::kFirstLocation + i, 1);
    }
    contextGeneration_ = context;
    // version_ starts at 1 and only grows, so 0 forces an upload into the new buffers.
    uploadedVersion_ = 0;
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
    // No bind is needed here: the index buffer binding is part of the vertex array bound above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    uploadedVersion_ = version_;
  }
  return true;
}

void Mesh::ReleaseGpu() const {
  if (vao_ != 0 && contextGeneration_ == GpuContext::current())
    VertexArray{vao_, vbo_, ibo_}.Release();
  vao_ = vbo_ = ibo_ = 0;
}

}  // namespace spokes
