#include "engine/render/OverlayRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GpuContext.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/VertexArray.h"

namespace spokes {

namespace {

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::Create(std::string& error) {
  std::unique_ptr<OverlayRenderer> r(new OverlayRenderer());
  r->shader_ = Shader::Create("overlay", ShaderSources::kOverlayVertex,
                              ShaderSources::kOverlayFragment, error);
  if (!r->shader_) return nullptr;
  r->buffers_ = VertexArray::Create(sizeof(Vertex2D), {{2, offsetof(Vertex2D, position)},
                                                       {2, offsetof(Vertex2D, uv)},
                                                       {4, offsetof(Vertex2D, color)}});
  glBindVertexArray(0);
  return r;
}

OverlayRenderer::~OverlayRenderer() {
  if (GpuContext::current() != 0) buffers_.Release();
}

int OverlayRenderer::Draw(const std::vector<Draw2DBatch>& batches, Vector2Int size) {
  if (batches.empty() || size.x <= 0 || size.y <= 0) return 0;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends normally; alpha accumulates coverage so the frame stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_->Use();
  shader_->Set("uScreen", Vector2(size));
  shader_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(buffers_.vao);

  int drawCalls = 0;
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  // Consecutive batches with the same picture and clip go out as one draw.
  for (size_t i = 0; i < batches.size();) {
    const Draw2DBatch& first = batches[i];
    vertices.clear();
    indices.clear();
    size_t j = i;
    for (; j < batches.size() && batches[j].texture == first.texture &&
           SameClip(batches[j].clip, first.clip);
         ++j) {
      auto base = static_cast<uint32_t>(vertices.size());
      vertices.insert(vertices.end(), batches[j].vertices.begin(), batches[j].vertices.end());
      for (uint32_t index : batches[j].indices) indices.push_back(base + index);
    }
    i = j;
    if (!first.texture || !first.texture->Bind()) white_.Bind();
    if (first.clip) {
      // Window pixels are y-down; GL's scissor is y-up from the bottom edge.
      int x0 = static_cast<int>(std::floor(first.clip->x));
      int y0 = static_cast<int>(std::floor(first.clip->y));
      int x1 = static_cast<int>(std::ceil(first.clip->x + first.clip->width));
      int y1 = static_cast<int>(std::ceil(first.clip->y + first.clip->height));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, size.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace spokes
