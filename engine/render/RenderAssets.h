#pragma once
// Named render assets from the content folder:
//   materials/NAME.json  {"color": [r, g, b, a]}          -> Assets::Load<Material>("NAME")
//   meshes/NAME.json     a mesh description, e.g. {"shape": "torus", "radius": 0.3, ...}
//                                                          -> Assets::Load<Mesh>("NAME")
// Loaded once per name and shared. A missing or bad file logs an error naming the file and gives
// no asset (the scene loader then reports the field that named it); through Assets::Load the
// failure is remembered, so the file is read and reported once however many renderers name it.
#include <memory>
#include <string>

namespace spokes {

class Material;
class Mesh;

namespace RenderAssets {

std::shared_ptr<Material> LoadMaterial(const std::string& name);
std::shared_ptr<Mesh> LoadMesh(const std::string& name);

}  // namespace RenderAssets

}  // namespace spokes
