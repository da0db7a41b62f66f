#include "engine/render/ShaderSources.h"

#include <string>

namespace spokes::ShaderSources {

// Shared by every lit or billboard program: linear distance fog, 1 = clear, 0 = all fog colour.
#define SPOKES_FOG_GLSL                                                                   \
  "uniform int uFog;\n"                                                                   \
  "uniform vec3 uFogColor;\n"                                                             \
  "uniform vec2 uFogRange;\n"                                                             \
  "uniform vec3 uCameraPos;\n"                                                            \
  "float FogFactor(vec3 worldPos) {\n"                                                    \
  "  if (uFog == 0) return 1.0;\n"                                                        \
  "  float d = distance(worldPos, uCameraPos);\n"                                         \
  "  return clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
  "}\n"

// Lighting is worked out per vertex (the faceted low-poly look has flat faces anyway, and
// software rendering pays for every pixel); the shadow test and the fog distance run per pixel,
// because a big flat face (a ground slab) spans near and far. Compiled once per shadow set-up
// (SHADOW_MAPS 0, 1 or 2; SHADOW_TAPS 1 or 4): the software renderer runs every instruction of
// a program for every pixel, branches on uniforms included, so work a frame does not need must
// not be in its program at all.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;         // per instance
layout(location = 7) in mat3 aNormalMatrix;  // per instance
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform mat4 uLightViewProjection;
uniform mat4 uLightViewProjectionNear;
uniform float uNormalOffset;
uniform float uNormalOffsetNear;
uniform vec3 uCameraPos;
out vec4 vAmbient;  // the surface colour in ambient light, with its alpha
out vec3 vSun;      // what the sun adds where it is not shadowed
out vec3 vShadowCoord;
out vec3 vShadowCoordNear;
out vec3 vFromCamera;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  float ndl = max(dot(n, uToLight), 0.0);
  vec4 base = uColor * aColor;
  vAmbient = vec4(base.rgb * uAmbient * (0.85 + 0.15 * n.y), base.a);
  vSun = base.rgb * uLightColor * ndl;
  // Pushed out along the normal by about a texel of each map, more where the light grazes the
  // surface: no surface shadows itself, and thin casters are not lost under a big fixed offset.
#if SHADOW_MAPS > 0
  float offset = 0.5 + sqrt(1.0 - ndl * ndl);
  vec4 s = uLightViewProjection * vec4(world.xyz + n * (uNormalOffset * offset), 1.0);
  vShadowCoord = s.xyz / s.w * 0.5 + 0.5;
#else
  vShadowCoord = vec3(0.0);
#endif
#if SHADOW_MAPS > 1
  s = uLightViewProjectionNear * vec4(world.xyz + n * (uNormalOffsetNear * offset), 1.0);
  vShadowCoordNear = s.xyz / s.w * 0.5 + 0.5;
#else
  vShadowCoordNear = vShadowCoord;
#endif
  vFromCamera = world.xyz - uCameraPos;
  gl_Position = uViewProjection * world;
}
)";

// With two maps the shadow test still reads one map per pixel, never both: the near map or the
// far one, taking turns pixel by pixel across the band where they hand over.
const char* const kLitFragment = R"(
in vec4 vAmbient;
in vec3 vSun;
in vec3 vShadowCoord;
in vec3 vShadowCoordNear;
in vec3 vFromCamera;
uniform sampler2DShadow uShadowMap;  // the far map, and the near one beside it
uniform vec4 uShadowRegion;          // where each lies in it: scale xy, offset zw
uniform vec4 uShadowRegionNear;
uniform vec2 uShadowTexel;           // one texel of the shadow texture
uniform float uShadowDistance;      // metres from the camera that the far map covers
uniform float uShadowNearDistance;  // and the near one
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

bool OnMap(vec3 s) {
  return s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0;
}

// Each lookup compares against the four nearest texels and blends them (the map filters linearly).
float Lit(vec3 s, vec4 region) {
  vec2 uv = s.xy * region.xy + region.zw;
#if SHADOW_TAPS > 1
  vec2 o = uShadowTexel * 0.75;
  return 0.25 * (texture(uShadowMap, vec3(uv + vec2(-o.x, -o.y), s.z)) +
                 texture(uShadowMap, vec3(uv + vec2(o.x, -o.y), s.z)) +
                 texture(uShadowMap, vec3(uv + vec2(-o.x, o.y), s.z)) +
                 texture(uShadowMap, vec3(uv + vec2(o.x, o.y), s.z)));
#else
  return texture(uShadowMap, vec3(uv, s.z));
#endif
}

// d: metres from the camera.
float Shadow(float d) {
  // Fade out toward the end of the shadow distance instead of ending in a hard line. Measured
  // from the camera: every point in view that near lies on the map.
  float fade = smoothstep(0.85, 1.0, d / uShadowDistance);
#if SHADOW_MAPS > 1
  float handover = smoothstep(0.8, 0.95, d / uShadowNearDistance);
  // A fixed scatter over the screen (interleaved gradient noise) decides who takes the band.
  float turn = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  bool near = handover <= turn && OnMap(vShadowCoordNear);
  vec3 s = near ? vShadowCoordNear : vShadowCoord;
  float lit = OnMap(s) ? Lit(s, near ? uShadowRegionNear : uShadowRegion) : 1.0;
#else
  float lit = OnMap(vShadowCoord) ? Lit(vShadowCoord, uShadowRegion) : 1.0;
#endif
  return mix(lit, 1.0, fade);
}

void main() {
  float d = length(vFromCamera);
#if SHADOW_MAPS > 0
  vec3 rgb = vAmbient.rgb + vSun * Shadow(d);
#else
  vec3 rgb = vAmbient.rgb + vSun;
#endif
  if (uFog != 0) {
    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, vAmbient.a);
}
)";

std::string LitVariant(const char* source, int shadowMaps, int shadowTaps) {
  return "#version 330 core\n#define SHADOW_MAPS " + std::to_string(shadowMaps) +
         "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n" + source;
}

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;  // per instance
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
out vec3 vDirection;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPos;  // points on the far plane interpolate linearly
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform int uSun;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  float up = dir.y;
  vec3 sky = mix(uHorizon, uTop, sqrt(clamp(up, 0.0, 1.0)));
  sky = mix(sky, uHorizon * 0.82, clamp(-up * 3.0, 0.0, 1.0));
  if (uSun != 0) {
    // The glow (s^10) and the disc (s^1024) by squaring: the software renderer's pow costs a
    // logarithm and an exponential for every sky pixel.
    float s = max(dot(dir, uToLight), 0.0);
    float s2 = s * s;
    float s8 = s2 * s2;
    s8 *= s8;
    float disc = s8 * s8;  // s^16
    disc *= disc;          // 32
    disc *= disc;          // 64
    disc *= disc;          // 128
    disc *= disc;          // 256
    disc *= disc;          // 512
    disc *= disc;          // 1024
    sky += uLightColor * (disc * 0.9 + s8 * s2 * 0.12);
  }
  if (uFog != 0) sky = mix(sky, uFogColor, (1.0 - smoothstep(0.0, 0.35, up)) * 0.9);
  fragColor = vec4(sky, 1.0);
}
)";

const char* const kBillboardVertex = "#version 330 core\n" SPOKES_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out float vFog;
out vec2 vUv;
out vec4 vColor;
void main() {
  vFog = FogFactor(aPosition);
  vUv = aUv;
  // Drops and flakes brushing past the lens would fill the screen; they fade out instead.
  vColor = vec4(aColor.rgb, aColor.a * clamp((distance(aPosition, uCameraPos) - 0.4) / 1.6, 0.0, 1.0));
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kBillboardFragment = R"(#version 330 core
in float vFog;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a < 0.004) discard;
  fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
)";

const char* const kEdgeFilterVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge smoothing over the finished picture: where the brightness changes sharply between the
// four diagonal neighbours, the pixel is blended with the pair of them lying along the edge (each
// neighbour, read between texels, is already the mean of four). Five reads a pixel: the software
// renderer runs every instruction of this for every pixel, edge or not. Reads the scene at its own
// resolution and writes the window.
const char* const kEdgeFilterFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one scene pixel in texture coordinates
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  vec3 nw = texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
  vec3 ne = texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb;
  vec3 sw = texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
  vec3 se = texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb;
  float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
  float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
  float contrast = hi - lo;
  float edge = smoothstep(0.5, 1.0, contrast / max(0.04, hi * 0.125));
  // Along the edge: across it the brightness changes, so the diagonal pair whose difference is
  // the smaller lies more along it.
  float alongNwSe = abs(lnw - lse), alongNeSw = abs(lne - lsw);
  float w = alongNwSe + alongNeSw > 1e-4 ? alongNeSw / (alongNwSe + alongNeSw) : 0.5;
  vec3 along = 0.5 * mix(ne + sw, nw + se, w);
  fragColor = vec4(mix(m, 0.5 * (m + along), edge), 1.0);
}
)";

// The same smoothing for drivers with texture gathers (OpenGL 4.0), for about three quarters of
// the work on the software renderer, where gathering one channel of four pixels costs a fraction
// of a filtered read: three gathers give the 2x2 scene pixels around the window pixel (blended
// here as a filtered read would), their brightness says whether an edge crosses them and which
// way it runs, and two filtered reads a scene pixel ahead and behind along the edge are blended
// in. Blurring only along the edge evens out its staircase without moving it or softening a
// straight upright or level edge.
const char* const kEdgeFilterGatherFragment = R"(#version 400 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one scene pixel in texture coordinates
out vec4 fragColor;
void main() {
  // The 2x2 block is chosen here and gathered at its centre, so the gather and the weights never
  // disagree about which block it is (window pixels can fall exactly between two blocks).
  vec2 at = vUv / uTexel - 0.5;
  vec2 corner = floor(at);
  vec2 f = at - corner;
  vec2 centre = (corner + 1.0) * uTexel;
  // Components: x (0, 1), y (1, 1), z (1, 0), w (0, 0) of the block.
  vec4 r = textureGather(uScene, centre, 0);
  vec4 g = textureGather(uScene, centre, 1);
  vec4 b = textureGather(uScene, centre, 2);
  vec4 weight = vec4((1.0 - f.x) * f.y, f.x * f.y, f.x * (1.0 - f.y), (1.0 - f.x) * (1.0 - f.y));
  vec3 m = vec3(dot(r, weight), dot(g, weight), dot(b, weight));
  vec4 luma = 0.299 * r + 0.587 * g + 0.114 * b;
  float lo = min(min(luma.x, luma.y), min(luma.z, luma.w));
  float hi = max(max(luma.x, luma.y), max(luma.z, luma.w));
  float edge = smoothstep(0.5, 1.0, (hi - lo) / max(0.04, hi * 0.125));
  vec2 across = vec2(luma.y + luma.z - luma.x - luma.w, luma.x + luma.y - luma.z - luma.w);
  vec2 along = vec2(-across.y, across.x) / max(length(across), 1e-4);
  vec3 ahead = texture(uScene, vUv + along * uTexel).rgb;
  vec3 behind = texture(uScene, vUv - along * uTexel).rgb;
  fragColor = vec4(mix(m, 0.5 * m + 0.25 * (ahead + behind), edge), 1.0);
}
)";

const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // Negative coordinates: a plain colour drawn in the same batch as a picture.
  vec4 texel = vUv.x < -0.5 ? vec4(1.0) : texture(uTexture, vUv);
  fragColor = texel * vColor;
}
)";

#undef SPOKES_FOG_GLSL

}  // namespace spokes::ShaderSources
