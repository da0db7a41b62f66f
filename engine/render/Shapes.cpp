#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace spokes::Shapes {

namespace {

constexpr float kTau = 6.28318530717958647692f;

int ClampSegments(int segments, int minimum = 3) {
  return std::clamp(segments, minimum, 512);
}

Vector3 Ring(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Smooth side of a surface of revolution between two rings (lower first), each segments + 1
// vertices long with the seam duplicated.
void StitchRings(MeshBuilder& b, uint32_t lower, uint32_t upper, int segments) {
  for (int j = 0; j < segments; ++j) {
    b.Quad(lower + j, upper + j, upper + j + 1, lower + j + 1);
  }
}

// A flat disc at height y facing up (+y) or down.
void Cap(MeshBuilder& b, float radius, float y, int segments, bool up) {
  Vector3 n(0, up ? 1.0f : -1.0f, 0);
  uint32_t center = b.Vertex({0, y, 0}, n);
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int j = 0; j <= segments; ++j) b.Vertex(Ring(kTau * j / segments, radius, y), n);
  for (int j = 0; j < segments; ++j) {
    if (up) {
      b.Triangle(center, first + j + 1, first + j);
    } else {
      b.Triangle(center, first + j, first + j + 1);
    }
  }
}

// A smooth ring round the y axis, its vertices shared between neighbouring quads.
void AddTorus(MeshBuilder& b, float radius, float tubeRadius, int segments, int tubeSegments) {
  const auto start = static_cast<uint32_t>(b.vertexCount());
  const int stride = tubeSegments + 1;
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * i / segments;
    Vector3 radial(std::cos(a), 0, std::sin(a));
    for (int k = 0; k <= tubeSegments; ++k) {
      float t = kTau * k / tubeSegments;
      Vector3 n = std::cos(t) * radial + std::sin(t) * Vector3(0, 1, 0);
      b.Vertex(radius * radial + tubeRadius * n, n);
    }
  }
  for (int i = 0; i < segments; ++i) {
    for (int k = 0; k < tubeSegments; ++k) {
      uint32_t a = start + i * stride + k, c = start + (i + 1) * stride + k;
      b.Quad(a, a + 1, c + 1, c);
    }
  }
}

// A thin round rod from `from` to `to` as a three-sided prism with smooth normals and open ends
// (a spoke: its ends sit in the hub and the rim). Six triangles on six shared vertices.
void AddRod(MeshBuilder& b, Vector3 from, Vector3 to, float radius) {
  const Vector3 along = glm::normalize(to - from);
  const Vector3 helper = std::abs(along.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  const Vector3 u = glm::normalize(glm::cross(along, helper)), v = glm::cross(along, u);
  const auto first = static_cast<uint32_t>(b.vertexCount());
  for (int k = 0; k < 3; ++k) {
    const float a = kTau * k / 3;
    const Vector3 n = std::cos(a) * u + std::sin(a) * v;
    b.Vertex(from + radius * n, n);
    b.Vertex(to + radius * n, n);
  }
  for (uint32_t k = 0; k < 3; ++k) {
    const uint32_t f0 = first + 2 * k, t0 = f0 + 1;
    const uint32_t f1 = first + 2 * ((k + 1) % 3), t1 = f1 + 1;
    b.Quad(f0, f1, t1, t0);
  }
}

// Sphere (halfLength 0) or capsule: hemispheres centred at +-halfLength joined by a cylinder.
std::shared_ptr<Mesh> Round(const char* name, float radius, float halfLength, int segments,
                            int axis) {
  segments = ClampSegments(segments);
  int halfRings = std::max(2, segments / 4);  // latitude steps per hemisphere
  MeshBuilder b(name);
  std::vector<uint32_t> rings;
  auto addRing = [&](float latitude, float centerY) {
    rings.push_back(static_cast<uint32_t>(b.vertexCount()));
    for (int j = 0; j <= segments; ++j) {
      float angle = kTau * j / segments;
      Vector3 n(std::cos(latitude) * std::cos(angle), std::sin(latitude),
                std::cos(latitude) * std::sin(angle));
      b.Vertex(Vector3(0, centerY, 0) + radius * n, n);
    }
  };
  for (int i = 0; i <= halfRings; ++i) addRing(-kTau / 4 + kTau / 4 * i / halfRings, -halfLength);
  for (int i = halfLength > 0 ? 0 : 1; i <= halfRings; ++i) {
    addRing(kTau / 4 * i / halfRings, halfLength);
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    uint32_t lower = rings[i], upper = rings[i + 1];
    for (int j = 0; j < segments; ++j) {
      // The pole rows collapse to triangles; skip the zero-area half.
      if (i != 0) b.Triangle(lower + j, upper + j + 1, lower + j + 1);
      if (i + 2 != rings.size()) b.Triangle(lower + j, upper + j, upper + j + 1);
    }
  }
  return b.Finish(axis);
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
  MeshBuilder b("box");
  b.Box(Vector3(0), size * 0.5f);
  return b.Finish();
}

std::shared_ptr<Mesh> Ramp(Vector3 size) {
  MeshBuilder b("ramp");
  Vector3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
  b.FlatQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
  b.FlatQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // front face
  b.FlatQuad(p(-1, -1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, -1, -1));    // slope
  b.FlatTriangle(p(1, -1, -1), p(1, 1, 1), p(1, -1, 1));               // right side
  b.FlatTriangle(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1));            // left side
  return b.Finish();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, int axis) {
  segments = ClampSegments(segments);
  MeshBuilder b("cylinder");
  float h = height * 0.5f;
  uint32_t rings[2];
  for (int r = 0; r < 2; ++r) {
    rings[r] = static_cast<uint32_t>(b.vertexCount());
    for (int j = 0; j <= segments; ++j) {
      float angle = kTau * j / segments;
      b.Vertex(Ring(angle, radius, r == 0 ? -h : h), Ring(angle, 1, 0));
    }
  }
  StitchRings(b, rings[0], rings[1], segments);
  Cap(b, radius, h, segments, true);
  Cap(b, radius, -h, segments, false);
  return b.Finish(axis);
}

std::shared_ptr<Mesh> Sphere(float radius, int segments) {
  return Round("sphere", radius, 0, segments, 1);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int axis) {
  return Round("capsule", radius, std::max(0.0f, height * 0.5f - radius), segments, axis);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments, int axis) {
  segments = ClampSegments(segments);
  MeshBuilder b("cone");
  float h = height * 0.5f;
  // Side normals lean up by the slope; the tip gets one vertex per segment so each face is lit
  // by its own direction.
  float slant = std::sqrt(radius * radius + height * height);
  float out = height / slant, up = radius / slant;
  for (int j = 0; j < segments; ++j) {
    float a0 = kTau * j / segments, a1 = kTau * (j + 1) / segments, mid = (a0 + a1) * 0.5f;
    auto n = [&](float a) { return Vector3(out * std::cos(a), up, out * std::sin(a)); };
    uint32_t base0 = b.Vertex(Ring(a0, radius, -h), n(a0));
    uint32_t tip = b.Vertex({0, h, 0}, n(mid));
    uint32_t base1 = b.Vertex(Ring(a1, radius, -h), n(a1));
    b.Triangle(base0, tip, base1);
  }
  Cap(b, radius, -h, segments, false);
  return b.Finish(axis);
}

std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int tubeSegments,
                            int axis) {
  MeshBuilder b("torus");
  AddTorus(b, radius, tubeRadius, ClampSegments(segments), ClampSegments(tubeSegments));
  return b.Finish(axis);
}

std::shared_ptr<Mesh> SpokedWheel(float radius, float rimThickness, float hubWidth, int spokes,
                                  int segments, int axis) {
  segments = ClampSegments(segments);
  spokes = std::clamp(spokes, 0, 128);
  MeshBuilder b("wheel");
  // Rim: a thin ring, mostly inside the tyre; four steps round its tube are plenty.
  AddTorus(b, radius, rimThickness, segments, 4);
  // Hub along the axle.
  float hubRadius = std::max(radius * 0.07f, rimThickness * 1.5f);
  b.Box(Vector3(0), Vector3(hubRadius, hubWidth * 0.5f, hubRadius));
  // Spokes run from alternate hub flanges to the rim, leaning forward and back so they cross.
  // A few millimetres thick, they are thin rods rather than boxes: half the triangles, a quarter
  // of the vertices, and round in the showroom's close-up.
  float spokeRadius = std::max(radius * 0.008f, 0.003f);
  for (int k = 0; k < spokes; ++k) {
    float a = kTau * k / spokes;
    float side = (k % 2 == 0) ? 1.0f : -1.0f;
    float lean = side * kTau / std::max(spokes, 1) * 1.5f;
    Vector3 hub = Ring(a, hubRadius, side * hubWidth * 0.4f);
    Vector3 rimPoint = Ring(a + lean, radius - rimThickness, 0);
    if (glm::length(rimPoint - hub) < 1e-6f) continue;
    AddRod(b, hub, rimPoint, spokeRadius);
  }
  return b.Finish(axis);
}

std::shared_ptr<Mesh> ChainRing(float radius, float thickness, int teeth, int axis) {
  teeth = std::clamp(teeth, 3, 256);
  MeshBuilder b("chainring");
  float depth = std::max(radius * 0.08f, 0.004f);
  float h = thickness * 0.5f;
  // Outline, counter-clockwise from +x toward +z: a root and a pointed tip per tooth (a few
  // millimetres of tooth show no flat top at any distance the game shows it from).
  std::vector<Vector3> outline;
  for (int i = 0; i < teeth; ++i) {
    float a = kTau * i / teeth, step = kTau / teeth;
    outline.push_back(Ring(a, radius, 0));
    outline.push_back(Ring(a + step * 0.5f, radius + depth, 0));
  }
  // Both faces are fans round a shared centre; the edge is faceted.
  const auto count = static_cast<uint32_t>(outline.size());
  for (float y : {h, -h}) {
    const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
    const uint32_t center = b.Vertex({0, y, 0}, n);
    for (const Vector3& p : outline) b.Vertex(p + Vector3(0, y, 0), n);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t p0 = center + 1 + i, p1 = center + 1 + (i + 1) % count;
      if (y > 0) {
        b.Triangle(center, p1, p0);
      } else {
        b.Triangle(center, p0, p1);
      }
    }
  }
  Vector3 top(0, h, 0), bottom(0, -h, 0);
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector3 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
    b.FlatQuad(p0 + bottom, p0 + top, p1 + top, p1 + bottom);
  }
  return b.Finish(axis);
}

namespace {

float Hash(int x, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise in 0..1 over cells of the given size.
float ValueNoise(float x, float z) {
  int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = x - x0, fz = z - z0;
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  float a = Hash(x0, z0), b = Hash(x0 + 1, z0), c = Hash(x0, z0 + 1), d = Hash(x0 + 1, z0 + 1);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fz);
}

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color SnowColor(Vector3 center, Vector3 normal, int cellX, int cellZ) {
  const Color drift(0.80f, 0.85f, 0.92f), fresh(0.96f, 0.97f, 1.0f), rock(0.42f, 0.42f, 0.44f);
  float broad = ValueNoise(center.x * 0.05f, center.z * 0.05f);
  float fine = Hash(cellX, cellZ);
  Color c = Mix(drift, fresh, broad * 0.7f + fine * 0.3f);
  float steep = 1 - normal.y;  // snow holds on all but the steepest faces
  return Mix(c, rock, (steep - 0.3f) * 4);
}

Color GroundColor(Vector3 center, Vector3 normal, float heightScale, int cellX, int cellZ) {
  const Color grassDark(0.28f, 0.50f, 0.20f), grassLight(0.45f, 0.66f, 0.27f);
  const Color earth(0.52f, 0.40f, 0.26f), rock(0.50f, 0.49f, 0.46f);
  float broad = ValueNoise(center.x * 0.05f, center.z * 0.05f);
  float fine = Hash(cellX, cellZ);
  Color c = Mix(grassDark, grassLight, broad * 0.8f + fine * 0.2f);
  float steep = 1 - normal.y;  // 0 flat, 0.5 at 60 degrees
  c = Mix(c, earth, (steep - 0.12f) * 6);
  c = Mix(c, rock, (steep - 0.35f) * 5);
  float lift = heightScale > 0 ? center.y / heightScale : 0;
  return Mix(c, Color(0.85f, 0.85f, 0.75f), lift * 0.15f);
}

}  // namespace

std::shared_ptr<Mesh> HeightField(const std::vector<float>& heights, int resolution, Vector3 size,
                                  GroundPalette palette) {
  if (resolution < 2 || heights.size() != static_cast<size_t>(resolution) * resolution ||
      size.x <= 0 || size.z <= 0) {
    return nullptr;
  }
  MeshBuilder b("heightField");
  float dx = size.x / (resolution - 1), dz = size.z / (resolution - 1);
  auto p = [&](int x, int z) {
    return Vector3(x * dx, heights[static_cast<size_t>(z) * resolution + x] * size.y, z * dz);
  };
  auto colorOf = [&](Vector3 centre, Vector3 n, int cellX, int cellZ) {
    return palette == GroundPalette::Snow ? SnowColor(centre, n, cellX, cellZ)
                                          : GroundColor(centre, n, size.y, cellX, cellZ);
  };
  // Cell (x, z) to (x + sx, z + sz) as two faceted triangles, split on the (x+1, z)-(x, z+1)
  // diagonal as the physics height field does, so the ground seen is the ground ridden on.
  auto cell = [&](int x, int z, int sx, int sz) {
    Vector3 p00 = p(x, z), p10 = p(x + sx, z), p01 = p(x, z + sz), p11 = p(x + sx, z + sz);
    const Vector3 tri[2][3] = {{p00, p01, p10}, {p10, p01, p11}};
    for (int t = 0; t < 2; ++t) {
      Vector3 n = glm::normalize(glm::cross(tri[t][1] - tri[t][0], tri[t][2] - tri[t][0]));
      b.color = colorOf((tri[t][0] + tri[t][1] + tri[t][2]) / 3.0f, n, 2 * x + t, z);
      b.FlatTriangle(tri[t][0], tri[t][1], tri[t][2]);
    }
  };
  // Blocks of 16 x 16 cells, each its own chunk, so the part behind the camera is not drawn.
  constexpr int kBlock = 16;
  struct Block {
    int x0, z0, x1, z1;  // sample indices of its corners
  };
  std::vector<Block> blocks;
  for (int bz = 0; bz + 1 < resolution; bz += kBlock) {
    for (int bx = 0; bx + 1 < resolution; bx += kBlock) {
      const Block k{bx, bz, std::min(bx + kBlock, resolution - 1),
                    std::min(bz + kBlock, resolution - 1)};
      blocks.push_back(k);
      b.BeginChunk();
      for (int z = k.z0; z < k.z1; ++z)
        for (int x = k.x0; x < k.x1; ++x) cell(x, z, 1, 1);
    }
  }
  // Each block again at every other sample, for the distance. Where it meets a full block the
  // two edges part a little between the shared samples; a skirt hanging from the coarse edge,
  // as deep as the edge parts and lit as the ground, fills the crack.
  auto steps = [](int from, int to) {
    std::vector<int> at;
    for (int i = from; i < to; i += 2) at.push_back(i);
    at.push_back(to);
    return at;
  };
  for (const Block& k : blocks) {
    b.BeginChunk();
    const std::vector<int> xs = steps(k.x0, k.x1), zs = steps(k.z0, k.z1);
    for (size_t j = 0; j + 1 < zs.size(); ++j)
      for (size_t i = 0; i + 1 < xs.size(); ++i)
        cell(xs[i], zs[j], xs[i + 1] - xs[i], zs[j + 1] - zs[j]);
    // The four edges as sample runs, each walked so that its skirt faces out of the block.
    struct Edge {
      bool alongX;
      int fixed;
      bool reversed;
    };
    const Edge edges[] = {
        {true, k.z0, false}, {true, k.z1, true}, {false, k.x0, true}, {false, k.x1, false}};
    const Vector3 up(0, 1, 0);
    for (const Edge& e : edges) {
      std::vector<int> run = e.alongX ? xs : zs;
      if (e.reversed) std::reverse(run.begin(), run.end());
      auto at = [&](int i) { return e.alongX ? p(i, e.fixed) : p(e.fixed, i); };
      float depth = 0.05f;
      for (size_t i = 0; i + 1 < run.size(); ++i) {
        if (std::abs(run[i + 1] - run[i]) < 2) continue;
        const Vector3 mid = at((run[i] + run[i + 1]) / 2);
        depth = std::max(depth, std::abs(mid.y - (at(run[i]).y + at(run[i + 1]).y) / 2) + 0.05f);
      }
      for (size_t i = 0; i + 1 < run.size(); ++i) {
        const Vector3 a = at(run[i]), c = at(run[i + 1]);
        b.color = colorOf((a + c) * 0.5f, up, run[i], e.fixed);
        const Vector3 drop(0, depth, 0);
        // Winding: cross(c - a, (c - drop) - a) points away from the block for these walks.
        b.Quad(b.Vertex(a, up), b.Vertex(c, up), b.Vertex(c - drop, up), b.Vertex(a - drop, up));
      }
    }
  }
  std::shared_ptr<Mesh> mesh = b.Finish();
  if (mesh->chunks.size() == 2 * blocks.size()) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      mesh->chunks[i].coarse = static_cast<int>(blocks.size() + i);
      mesh->chunks[blocks.size() + i].standIn = true;
    }
    // A block's width and a half: the nearest coarse ground is as far off as the rider's view
    // reaches across two blocks, where half as many samples per metre show no difference.
    mesh->coarseBeyond = 1.5f * kBlock * std::max(dx, dz);
    mesh->MarkChanged();
  }
  return mesh;
}

}  // namespace spokes::Shapes
