#include "engine/render/ShaderSources.h"

namespace spokes::ShaderSources {

// Shared by every lit or billboard program: linear distance fog toward uFogColor.
#define SPOKES_FOG_GLSL                                                              \
  "uniform int uFog;\n"                                                              \
  "uniform vec3 uFogColor;\n"                                                        \
  "uniform vec2 uFogRange;\n"                                                        \
  "uniform vec3 uCameraPos;\n"                                                       \
  "vec3 ApplyFog(vec3 rgb, vec3 worldPos) {\n"                                       \
  "  if (uFog == 0) return rgb;\n"                                                   \
  "  float d = distance(worldPos, uCameraPos);\n"                                    \
  "  float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
  "  return mix(uFogColor, rgb, f);\n"                                               \
  "}\n"

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = "#version 330 core\n" SPOKES_FOG_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform int uShadowTaps;
uniform vec4 uShadowSphere;
out vec4 fragColor;

float Shadow(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec4 p = uLightViewProjection * vec4(vWorldPos + n * uNormalOffset, 1.0);
  vec3 s = p.xyz / p.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float lit;
  if (uShadowTaps <= 1) {
    lit = texture(uShadowMap, s);
  } else {
    float o = uShadowTexel * 0.75;
    lit = 0.25 * (texture(uShadowMap, s + vec3(-o, -o, 0.0)) + texture(uShadowMap, s + vec3(o, -o, 0.0)) +
                  texture(uShadowMap, s + vec3(-o, o, 0.0)) + texture(uShadowMap, s + vec3(o, o, 0.0)));
  }
  // Fade out toward the edge of the shadowed area instead of ending in a hard line.
  float edge = smoothstep(0.85, 1.0, distance(vWorldPos, uShadowSphere.xyz) / uShadowSphere.w);
  return mix(lit, 1.0, edge);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uToLight), 0.0);
  float shadow = ndl > 0.0 ? Shadow(n) : 1.0;
  vec3 base = uColor.rgb * vColor.rgb;
  vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
  vec3 rgb = base * (ambient + uLightColor * (ndl * shadow));
  fragColor = vec4(ApplyFog(rgb, vWorldPos), uColor.a * vColor.a);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform int uSun;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 sky = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.55));
  sky = mix(sky, uHorizon * 0.82, clamp(-up * 3.0, 0.0, 1.0));
  if (uSun != 0) {
    float s = max(dot(dir, uToLight), 0.0);
    sky += uLightColor * (pow(s, 900.0) * 0.9 + pow(s, 10.0) * 0.12);
  }
  if (uFog != 0) sky = mix(sky, uFogColor, (1.0 - smoothstep(0.0, 0.35, up)) * 0.9);
  fragColor = vec4(sky, 1.0);
}
)";

const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorldPos = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kBillboardFragment = "#version 330 core\n" SPOKES_FOG_GLSL R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a < 0.004) discard;
  fragColor = vec4(ApplyFog(c.rgb, vWorldPos), c.a);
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
