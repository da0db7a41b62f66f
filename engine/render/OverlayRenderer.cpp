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

// Texture coordinates that tell the shader to draw the vertex colour alone.
constexpr Vector2 kPlainUv{-1, -1};

// A batch whose every vertex is fully transparent leaves the frame as it was (a panel that only
// catches clicks, a faded-out picture); drawing it would cost a blended pass over its area.
bool Invisible(const Draw2DBatch& batch) {
  return std::all_of(batch.vertices.begin(), batch.vertices.end(),
                     [](const Vertex2D& v) { return v.color.a <= 0; });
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

  vertices_.clear();
  indices_.clear();
  runs_.clear();
  for (const Draw2DBatch& batch : batches) {
    if (Invisible(batch)) continue;
    // Plain colour joins the run before it whatever that run's picture (its vertices say so to
    // the shader); a picture joins a plain run or one of the same picture. Clips must match.
    Run* run = runs_.empty() ? nullptr : &runs_.back();
    if (run && !SameClip(run->clip, batch.clip)) run = nullptr;
    if (run && batch.texture && run->texture && run->texture != batch.texture) run = nullptr;
    if (!run) run = &runs_.emplace_back(Run{batch.texture, batch.clip, indices_.size(), 0});
    if (!run->texture) run->texture = batch.texture;
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), batch.vertices.begin(), batch.vertices.end());
    if (!batch.texture) {
      for (size_t v = base; v < vertices_.size(); ++v) vertices_[v].uv = kPlainUv;
    }
    for (uint32_t index : batch.indices) indices_.push_back(base + index);
    run->indexCount += batch.indices.size();
  }
  if (runs_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex2D)),
               vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
               indices_.data(), GL_STREAM_DRAW);

  int drawCalls = 0;
  for (const Run& run : runs_) {
    if (!run.texture || !run.texture->Bind()) white_.Bind();
    if (run.clip) {
      // Window pixels are y-down; GL's scissor is y-up from the bottom edge.
      int x0 = static_cast<int>(std::floor(run.clip->x));
      int y0 = static_cast<int>(std::floor(run.clip->y));
      int x1 = static_cast<int>(std::ceil(run.clip->x + run.clip->width));
      int y1 = static_cast<int>(std::ceil(run.clip->y + run.clip->height));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, size.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
    ++drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace spokes
