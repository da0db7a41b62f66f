#pragma once
// A vertex array with its vertex and index buffers, and the layout of float attributes in one
// interleaved vertex (attribute i at location i). Needs a current GL context.
#include <cstddef>
#include <initializer_list>

namespace spokes {

struct VertexAttribute {
  int components;  // floats: 2, 3 or 4
  size_t offset;   // offsetof the member in the vertex struct
};

struct VertexArray {
  unsigned vao = 0, vbo = 0, ibo = 0;

  // Makes the three objects and records the layout; leaves the vertex array bound.
  static VertexArray Create(size_t stride, std::initializer_list<VertexAttribute> attributes);
  void Release();  // deletes them (only call with their context current)
};

}  // namespace spokes
