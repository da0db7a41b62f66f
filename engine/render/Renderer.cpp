#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/log/Log.h"
#include "engine/render/Billboards.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Font.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuContext.h"
#include "engine/render/LitPrograms.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PassTimer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexArray.h"
#include "engine/render/WindowFrame.h"

namespace spokes {

namespace {

constexpr int kShadowUnit = 1;  // texture unit of the shadow maps

Vector3 Rgb(Color c, float k = 1) {
  return Vector3(c.r, c.g, c.b) * k;
}

}  // namespace

struct Renderer::Impl {
  LitPrograms lit;
  std::unique_ptr<Shader> depth, sky, billboard, edgeFilter;
  std::unique_ptr<OverlayRenderer> overlay;
  WindowFrame window;  // the window's framebuffer: the finished frame and the UI go there
  // The 3D scene when it is not drawn straight into the window: scaled below the window's size
  // or read back by the edge filter.
  RenderTarget scene{RenderTarget::Kind::ColorTextureDepth};
  RenderTarget multisampled{RenderTarget::Kind::ColorDepth};  // resolved into the window
  // The driver can scale while it resolves multisamples (one pass over the window, not two).
  bool scaledResolve = false;
  // The sun's shadow map over the whole shadow distance, and beside it (right half) the sharper
  // one of the first metres when the quality has one: one texture, so a pixel reads whichever
  // covers it with a single lookup.
  RenderTarget shadow{RenderTarget::Kind::ShadowDepth};
  Texture sprites;
  unsigned emptyVao = 0;
  MeshBatcher batcher;
  unsigned instanceBuffer = 0;
  // Counts the scene's shaded samples; read a frame or more later, never waited on.
  unsigned sampleQuery = 0;
  bool sampleQueryRunning = false;
  int shadedSamples = 0;
  VertexArray billboards;
  size_t billboardQuadCapacity = 0;
  PassTimer timer;
  // The frame's billboards, and which picture each stretch of their quads is drawn with.
  struct BillboardRun {
    const Texture* texture;
    size_t firstQuad, quadCount;
  };
  std::vector<BillboardVertex> billboardVertices;
  std::vector<BillboardRun> billboardRuns;
  std::vector<std::shared_ptr<Font>> fallbackFonts;  // kept until the billboards are drawn
  // Shows the finished frame that is waiting to be shown; empty when none is.
  std::function<void()> pendingSwap;

  ~Impl() {
    if (GpuContext::current() == 0) return;
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (sampleQuery) glDeleteQueries(1, &sampleQuery);
    billboards.Release();
  }

  // Shows the frame waiting to be shown, if one is, timed as the present pass.
  void ShowPendingFrame(RenderStats& stats) {
    if (!pendingSwap) return;
    std::function<void()> swap = std::move(pendingSwap);
    pendingSwap = nullptr;
    window.MarkPresented();
    timer.Start();
    swap();
    timer.Lap(RenderPass::Present, stats);
  }

  void SetFog(const Shader& s, const RenderFrame& f) const {
    s.Set("uFog", f.environment.fog ? 1 : 0);
    s.Set("uFogColor", Rgb(f.environment.fogColor));
    s.Set("uFogRange", Vector2(f.environment.fogStartDistance, f.environment.fogEndDistance));
    s.Set("uCameraPos", f.camera.position);
  }

  // Uploads the frame's instances, all passes' at once, into a buffer the driver may replace
  // rather than wait on.
  bool UploadInstances() {
    const std::vector<MeshInstance>& all = batcher.instances();
    if (all.empty()) return false;
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshInstance)),
                 all.data(), GL_STREAM_DRAW);
    return true;
  }

  // Starts counting the samples the scene's passes shade, unless the last count is still on its
  // way (then this frame goes uncounted).
  bool BeginSampleCount() {
    if (!sampleQuery) glGenQueries(1, &sampleQuery);
    if (sampleQueryRunning) {
      GLuint ready = 0;
      glGetQueryObjectuiv(sampleQuery, GL_QUERY_RESULT_AVAILABLE, &ready);
      if (!ready) return false;
      GLuint samples = 0;
      glGetQueryObjectuiv(sampleQuery, GL_QUERY_RESULT, &samples);
      shadedSamples = static_cast<int>(samples);
    }
    glBeginQuery(GL_SAMPLES_PASSED, sampleQuery);
    sampleQueryRunning = true;
    return true;
  }

  void DrawBatch(const MeshBatch& b, RenderStats& stats) const {
    if (!b.mesh->DrawInstances(instanceBuffer, b.firstInstance, b.instanceCount, b.chunk)) return;
    ++stats.drawCalls;
    const size_t triangles = b.chunk >= 0
                                 ? b.mesh->chunks[static_cast<size_t>(b.chunk)].indexCount / 3
                                 : b.mesh->triangleCount();
    stats.triangles += static_cast<int>(triangles) * b.instanceCount;
  }

  // Draws shadow casters into the map-sized square `region` (0 far, 1 near) of the shadow
  // texture as the sun sees them through `fit`.
  void DrawShadowCasters(const std::vector<MeshBatch>& batches, const ShadowFit& fit, int region,
                         int mapSize, RenderStats& stats) const {
    glViewport(region * mapSize, 0, mapSize, mapSize);
    depth->Set("uLightViewProjection", fit.viewProjection);
    for (const MeshBatch& b : batches) DrawBatch(b, stats);
  }

  // Draws lit batches: those that receive shadows with `shadowed` (nullptr: none do), the
  // others with `plain`.
  void DrawLit(const std::vector<MeshBatch>& batches, const Shader* shadowed, const Shader* plain,
               RenderStats& stats) const {
    const Shader* inUse = nullptr;
    for (const MeshBatch& b : batches) {
      const Shader* program = b.receiveShadows && shadowed ? shadowed : plain;
      if (!program) continue;
      if (program != inUse) program->Use();
      inUse = program;
      program->Set("uColor", b.material ? b.material->color : Color::White());
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
      DrawBatch(b, stats);
    }
  }

  // Draws the frame's billboards (particles, then each 3D text) from one upload: refilling the
  // buffer between draws would make the software renderer finish the frame so far first.
  void DrawBillboards(RenderStats& stats) {
    if (billboardVertices.empty()) return;
    size_t quads = billboardVertices.size() / 4;
    glBindVertexArray(billboards.vao);
    if (quads > billboardQuadCapacity) {
      billboardQuadCapacity = std::max(quads, billboardQuadCapacity * 2);
      std::vector<uint32_t> indices;
      indices.reserve(billboardQuadCapacity * 6);
      for (uint32_t q = 0; q < billboardQuadCapacity; ++q) {
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                   indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, billboards.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(billboardVertices.size() * sizeof(BillboardVertex)),
                 billboardVertices.data(), GL_STREAM_DRAW);
    for (const BillboardRun& run : billboardRuns) {
      if (run.quadCount == 0 || !run.texture->Bind()) continue;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(uint32_t)));
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(run.quadCount * 2);
    }
  }
};

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  auto impl = std::make_unique<Impl>();
  namespace S = ShaderSources;
  if (!impl->lit.Get(0, 1)) {
    error = "shader lit: see the log";
    return nullptr;
  }
  impl->depth = Shader::Create("depth", S::kDepthVertex, S::kDepthFragment, error);
  if (!impl->depth) return nullptr;
  impl->sky = Shader::Create("sky", S::kSkyVertex, S::kSkyFragment, error);
  if (!impl->sky) return nullptr;
  impl->billboard = Shader::Create("billboard", S::kBillboardVertex, S::kBillboardFragment, error);
  if (!impl->billboard) return nullptr;
  if (epoxy_gl_version() >= 40) {
    std::string gatherError;
    impl->edgeFilter = Shader::Create("edge filter", S::kEdgeFilterVertex,
                                      S::kEdgeFilterGatherFragment, gatherError);
    if (!impl->edgeFilter) Log::Warn("{}; smoothing edges without gathers", gatherError);
  }
  if (!impl->edgeFilter)
    impl->edgeFilter =
        Shader::Create("edge filter", S::kEdgeFilterVertex, S::kEdgeFilterFragment, error);
  if (!impl->edgeFilter) return nullptr;
  impl->overlay = OverlayRenderer::Create(error);
  if (!impl->overlay) return nullptr;

  int w = 0, h = 0;
  std::vector<uint8_t> sheet = Billboards::SpriteSheetPixels(w, h);
  impl->sprites.name = "particle sprites";
  impl->sprites.SetPixels(w, h, std::move(sheet));

  impl->scaledResolve = epoxy_has_gl_extension("GL_EXT_framebuffer_multisample_blit_scaled");
  glGenVertexArrays(1, &impl->emptyVao);
  impl->billboards =
      VertexArray::Create(sizeof(BillboardVertex), {{3, offsetof(BillboardVertex, position)},
                                                    {2, offsetof(BillboardVertex, uv)},
                                                    {4, offsetof(BillboardVertex, color)}});
  glBindVertexArray(0);
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::Render(const RenderFrame& f, Vector2Int windowSize, const QualityPreset& quality) {
  Impl& r = *impl_;
  stats_ = {};
  if (windowSize.x <= 0 || windowSize.y <= 0) {
    r.ShowPendingFrame(stats_);
    return;
  }
  // Sky or background alone has no edges to smooth and costs less drawn straight at the window's
  // size than drawn smaller and scaled up (a menu over an empty scene).
  const bool backdropOnly = f.meshes.empty() && f.particles.empty() && f.texts.empty();
  float scale = backdropOnly ? 1.0f : std::clamp(quality.resolutionScale, 0.25f, 1.0f);
  Vector2Int sceneSize =
      glm::max(Vector2Int(glm::round(Vector2(windowSize) * scale)), Vector2Int(1));
  // Where the 3D scene is drawn: multisampled and then resolved into the window (scaled up on
  // the way when the driver can); into its own texture when it is scaled or filtered
  // afterwards; otherwise straight into the window.
  bool multisample = !backdropOnly && quality.msaaSamples > 1 &&
                     r.multisampled.Ensure(sceneSize, quality.msaaSamples);
  bool filter = quality.edgeFilter && !multisample && !backdropOnly;
  bool scaled = sceneSize != windowSize;
  bool viaScene = multisample ? scaled && !r.scaledResolve : scaled || filter;
  if (viaScene && !r.scene.Ensure(sceneSize)) {
    viaScene = scaled = filter = false;
    sceneSize = windowSize;
    if (multisample) multisample = r.multisampled.Ensure(sceneSize, quality.msaaSamples);
  }
  auto bindTarget = [&] {
    if (multisample) {
      r.multisampled.Bind();
    } else if (viaScene) {
      r.scene.Bind();
    } else {
      r.window.Bind();
    }
  };

  const RenderCamera& cam = f.camera;
  float aspect = static_cast<float>(windowSize.x) / static_cast<float>(windowSize.y);
  Matrix4x4 view = CameraMath::View(cam.position, cam.rotation);
  Matrix4x4 projection =
      CameraMath::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
  Matrix4x4 viewProjection = projection * view;
  FrustumPlanes frustum = Frustum::PlanesOf(viewProjection);

  Vector3 toLight = glm::normalize(-f.light.direction);
  Vector3 lightColor = f.light.enabled ? Rgb(f.light.color, f.light.intensity) : Vector3(0);

  const int mapSize = quality.shadowMapSize;
  bool shadows = f.light.enabled && f.light.shadows && mapSize > 0 && f.light.intensity > 0;
  // The whole shadow distance in one map, and the nearest metres (where the bicycle is) again in
  // a second one of the same size, so thin parts a texel of the big map would miss still cast.
  ShadowFit fit, nearFit;
  bool nearShadows = shadows && quality.shadowNearDistance > 0 &&
                     quality.shadowNearDistance < quality.shadowDistance;
  const int mapColumns = nearShadows ? 2 : 1;
  shadows = shadows && r.shadow.Ensure({mapSize * mapColumns, mapSize});
  nearShadows = nearShadows && shadows;
  if (shadows)
    fit = ShadowFit::Compute(cam, aspect, f.light.direction, quality.shadowDistance,
                             quality.shadowMapSize);
  if (nearShadows)
    nearFit = ShadowFit::Compute(cam, aspect, f.light.direction, quality.shadowNearDistance,
                                 quality.shadowMapSize);

  // What each pass draws, batched, and every batch's instances uploaded in one go.
  FramePlan plan = PlanFrame(f, frustum, shadows ? &fit : nullptr, nearShadows ? &nearFit : nullptr,
                             r.batcher, stats_);
  bool instances = r.UploadInstances();
  // Nothing casts: no maps to clear and read, every receiver is lit as without shadows.
  if (!instances || (plan.farCasters.empty() && plan.nearCasters.empty()))
    shadows = nearShadows = false;

  // 1. Shadow maps.
  r.timer.Start();
  if (shadows) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // thin parts (spokes, ramps seen edge-on) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    r.shadow.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    r.depth->Use();
    r.DrawShadowCasters(plan.farCasters, fit, 0, mapSize, stats_);
    if (nearShadows) r.DrawShadowCasters(plan.nearCasters, nearFit, 1, mapSize, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadowDrawCalls = stats_.drawCalls;
    stats_.shadowTriangles = stats_.triangles;
  }
  r.timer.Lap(RenderPass::Shadows, stats_);

  // The last frame is shown only now: its rasterization went on while this frame's simulation,
  // gathering, planning and shadow casters ran. A window's swap waits for the rasterizer and then
  // copies the picture out, and the next pass would wait on the shadow maps anyway.
  r.ShowPendingFrame(stats_);
  r.window.Begin(windowSize);

  // 2. Opaque meshes.
  bindTarget();
  Color clear = cam.skybox ? f.environment.skyHorizonColor : cam.backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  // The sky fills every pixel the meshes leave, so under a sky only depth needs clearing (with
  // the stencil beside it: clearing one of the pair alone costs more on the software renderer).
  glClear(cam.skybox ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                     : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Receivers of shadows get the program of this shadow set-up, the others the plain one.
  const Shader* plain = r.lit.Get(0, 1);
  const Shader* shadowed =
      shadows ? r.lit.Get(nearShadows ? 2 : 1, quality.shadowFilterTaps) : nullptr;
  // Where each map lies in the shadow texture: scale and offset of its coordinates.
  const float column = 1.0f / static_cast<float>(mapColumns);
  const float shadowDistance = fit.reach;  // as far as the plan counted on
  for (const Shader* program : {shadowed, plain}) {
    if (!program) continue;
    const Shader& p = *program;
    p.Use();
    p.Set("uViewProjection", viewProjection);
    p.Set("uToLight", toLight);
    p.Set("uLightColor", lightColor);
    p.Set("uAmbient", Rgb(f.environment.ambientLight));
    r.SetFog(p, f);
    if (program == plain) continue;
    p.Set("uShadowMap", kShadowUnit);
    p.Set("uShadowRegion", Vector4(column, 1, 0, 0));
    p.Set("uShadowRegionNear", Vector4(column, 1, column, 0));
    p.Set("uShadowTexel",
          Vector2(column, 1) / static_cast<float>(std::max(quality.shadowMapSize, 1)));
    p.Set("uLightViewProjection", fit.viewProjection);
    p.Set("uNormalOffset", fit.texelSize);
    p.Set("uShadowDistance", std::max(shadowDistance, 1e-3f));
    p.Set("uLightViewProjectionNear", nearFit.viewProjection);
    p.Set("uNormalOffsetNear", nearFit.texelSize);
    p.Set("uShadowNearDistance", std::max(quality.shadowNearDistance, 1e-3f));
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadows ? r.shadow.depthTexture() : 0);
  glActiveTexture(GL_TEXTURE0);
  const bool counting = r.BeginSampleCount();
  if (instances) r.DrawLit(plan.opaque, shadowed, plain, stats_);
  r.timer.Lap(RenderPass::Opaque, stats_);

  // 3. Sky, only where nothing was drawn (the far plane passes LEQUAL).
  if (cam.skybox) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    r.sky->Use();
    r.sky->Set("uInverseViewProjection", glm::inverse(viewProjection));
    r.sky->Set("uCameraPos", cam.position);
    r.sky->Set("uTop", Rgb(f.environment.skyTopColor));
    r.sky->Set("uHorizon", Rgb(f.environment.skyHorizonColor));
    r.sky->Set("uToLight", toLight);
    r.sky->Set("uLightColor", lightColor);
    r.sky->Set("uSun", f.light.enabled ? 1 : 0);
    r.sky->Set("uFog", f.environment.fog ? 1 : 0);
    r.sky->Set("uFogColor", Rgb(f.environment.fogColor));
    glBindVertexArray(r.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
  }
  r.timer.Lap(RenderPass::Sky, stats_);

  // 4. Transparent meshes, far to near.
  if (instances && !plan.blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    r.DrawLit(plan.blended, shadowed, plain, stats_);
  }
  if (counting) glEndQuery(GL_SAMPLES_PASSED);
  stats_.shadedSamples = r.shadedSamples;
  r.timer.Lap(RenderPass::Blended, stats_);

  // 5. Particles and 3D text.
  BillboardView bv{cam.position, cam.rotation * Vector3(1, 0, 0), cam.rotation * Vector3(0, 1, 0),
                   cam.rotation * Vector3(0, 0, 1)};
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  r.billboard->Use();
  r.billboard->Set("uViewProjection", viewProjection);
  r.billboard->Set("uTexture", 0);
  r.SetFog(*r.billboard, f);
  r.billboardVertices.clear();
  r.billboardRuns.clear();
  r.fallbackFonts.clear();
  for (const ParticleEmitter* e : f.particles) {
    if (e) Billboards::AppendParticles(*e, bv, r.billboardVertices);
  }
  stats_.particles = static_cast<int>(r.billboardVertices.size() / 4);
  r.billboardRuns.push_back({&r.sprites, 0, r.billboardVertices.size() / 4});
  for (const TextDraw& t : f.texts) {
    const Font* font = t.font;
    if (!font) {
      r.fallbackFonts.push_back(Font::Default(64));
      font = r.fallbackFonts.back().get();
    }
    if (!font || t.text.empty()) continue;
    const size_t first = r.billboardVertices.size() / 4;
    Billboards::AppendText(*font, t.text, t.position, t.characterSize, t.color, bv,
                           r.billboardVertices);
    r.billboardRuns.push_back({&font->atlas(), first, r.billboardVertices.size() / 4 - first});
  }
  r.DrawBillboards(stats_);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  r.timer.Lap(RenderPass::Effects, stats_);

  // 6. Multisamples resolved; up to the window's size, through the edge filter when it is on.
  if (multisample) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.multisampled.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viaScene ? r.scene.framebuffer() : 0);
    const Vector2Int to = viaScene ? sceneSize : windowSize;
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT,
                      scaled && !viaScene ? GL_SCALED_RESOLVE_NICEST_EXT : GL_NEAREST);
  }
  if (filter) {
    r.window.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    r.edgeFilter->Use();
    r.edgeFilter->Set("uScene", 0);
    r.edgeFilter->Set("uTexel", 1.0f / Vector2(sceneSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.scene.colorTexture());
    glBindVertexArray(r.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  } else if (viaScene) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.scene.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, windowSize.x, windowSize.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  r.window.Bind();
  r.timer.Lap(RenderPass::Finish, stats_);
}

void Renderer::DrawOverlay(const std::vector<Draw2DBatch>& batches) {
  if (!impl_->window.hasFrame()) return;
  impl_->window.Bind();
  impl_->timer.Start();
  stats_.drawCalls += impl_->overlay->Draw(batches, impl_->window.size());
  impl_->timer.Lap(RenderPass::Overlay, stats_);
}

void Renderer::SetPassTiming(bool on) {
  if (on && !impl_->timer.enabled) impl_->ShowPendingFrame(stats_);  // not a timed frame's swap
  impl_->timer.enabled = on;
}

void Renderer::BindFrameTarget() const {
  impl_->window.Bind();
}

void Renderer::Present(std::function<void()> swap) {
  Impl& r = *impl_;
  r.ShowPendingFrame(stats_);  // a frame that was never followed by another
  // The driver starts rasterizing what is queued only when asked to: now, not at the swap.
  glFlush();
  r.pendingSwap = std::move(swap);
  // A frame timed pass by pass is shown at once: its swap is timed as its own present pass.
  if (r.timer.enabled) r.ShowPendingFrame(stats_);
}

void Renderer::ShowPendingFrame() {
  impl_->ShowPendingFrame(stats_);
}

void Renderer::SetKeepShownFrames(bool on) {
  impl_->window.keepShownFrames = on;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, Vector2Int& size) const {
  return impl_->window.ReadPixels(rgba, size);
}

}  // namespace spokes
