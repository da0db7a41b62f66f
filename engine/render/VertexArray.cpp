/*
 * Sets up a vertex array with its two buffers and attribute layout, and deletes all three.
 */
#include "engine/render/VertexArray.h"

#include <epoxy/gl.h>

namespace spokes {

VertexArray VertexArray::Create(size_t stride, std::initializer_list<VertexAttribute> attributes) {
  VertexArray a;
  glGenVertexArrays(1, &a.vao);
  glGenBuffers(1, &a.vbo);
  glGenBuffers(1, &a.ibo);
  glBindVertexArray(a.vao);
  glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
  // The bound vertex array stores this binding, so the vertex array must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, a.ibo);
  GLuint location = 0;
  for (const VertexAttribute& attribute : attributes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<void*>(attribute.offset));
    ++location;
  }
  return a;
}

void VertexArray::Release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  // Zeroed names make a second Release do nothing.
  vao = vbo = ibo = 0;
}

}  // namespace spokes
