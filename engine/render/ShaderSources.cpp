#include "engine/render/ShaderSources.h"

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
// because a big flat face (a ground slab) spans near and far.
const char* const kLitVertex = R"(#version 330 core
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
out vec4 vBase;
out vec3 vAmbient;
out vec3 vDiffuse;
out vec3 vShadowCoord;
out vec3 vShadowCoordNear;
out vec3 vFromCamera;
out float vLit;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  float ndl = max(dot(n, uToLight), 0.0);
  vBase = uColor * aColor;
  vAmbient = uAmbient * (0.85 + 0.15 * n.y);
  vDiffuse = uLightColor * ndl;
  // Pushed out along the normal by about a texel of each map, more where the light grazes the
  // surface: no surface shadows itself, and thin casters are not lost under a big fixed offset.
  float offset = 0.5 + sqrt(1.0 - ndl * ndl);
  vec4 s = uLightViewProjection * vec4(world.xyz + n * (uNormalOffset * offset), 1.0);
  vShadowCoord = s.xyz / s.w * 0.5 + 0.5;
  s = uLightViewProjectionNear * vec4(world.xyz + n * (uNormalOffsetNear * offset), 1.0);
  vShadowCoordNear = s.xyz / s.w * 0.5 + 0.5;
  vFromCamera = world.xyz - uCameraPos;
  vLit = ndl;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec4 vBase;
in vec3 vAmbient;
in vec3 vDiffuse;
in vec3 vShadowCoord;
in vec3 vShadowCoordNear;
in vec3 vFromCamera;
in float vLit;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uShadowMapNear;
uniform float uShadowTexel;
uniform float uShadowTexelNear;
uniform int uShadowTaps;
uniform float uShadowDistance;      // metres from the camera that the far map covers
uniform float uShadowNearDistance;  // and the near one; 0: no near map
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

// Each lookup compares against the four nearest texels and blends them (the map filters linearly).
float Lit(sampler2DShadow map, vec3 s, float texel) {
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  if (uShadowTaps <= 1) return texture(map, s);
  float o = texel * 0.75;
  return 0.25 * (texture(map, s + vec3(-o, -o, 0.0)) + texture(map, s + vec3(o, -o, 0.0)) +
                 texture(map, s + vec3(-o, o, 0.0)) + texture(map, s + vec3(o, o, 0.0)));
}

float Shadow() {
  if (uShadows == 0 || vLit <= 0.0) return 1.0;
  // Fade out toward the end of the shadow distance instead of ending in a hard line. Measured
  // from the camera: every point in view that near lies on the map.
  float d = length(vFromCamera);
  float fade = smoothstep(0.85, 1.0, d / uShadowDistance);
  if (fade >= 1.0) return 1.0;
  // The near map where it reaches, handing over to the far one across a band at its end.
  float far = uShadowNearDistance > 0.0 ? smoothstep(0.8, 0.95, d / uShadowNearDistance) : 1.0;
  float lit = 0.0;
  if (far < 1.0) lit += (1.0 - far) * Lit(uShadowMapNear, vShadowCoordNear, uShadowTexelNear);
  if (far > 0.0) lit += far * Lit(uShadowMap, vShadowCoord, uShadowTexel);
  return mix(lit, 1.0, fade);
}

void main() {
  vec3 rgb = vBase.rgb * (vAmbient + vDiffuse * Shadow());
  if (uFog != 0) {
    float f = clamp((uFogRange.y - length(vFromCamera)) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, vBase.a);
}
)";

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
    float s = max(dot(dir, uToLight), 0.0);
    sky += uLightColor * (pow(s, 900.0) * 0.9 + pow(s, 10.0) * 0.12);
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

// Fast approximate anti-aliasing: where the brightness changes sharply, blend along the edge's
// direction (found from the four diagonal neighbours) by up to 8 texels. Flat areas, most of the
// picture, leave after five samples. Reads the scene at its own resolution and writes the window.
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
  if (hi - lo < max(0.04, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                             texture(uScene, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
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
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

#undef SPOKES_FOG_GLSL

}  // namespace spokes::ShaderSources
