#pragma once

#include "engine/sdl/mesh_geometry.h"

namespace engine {
class Mesh;
}

namespace engine::sdl {

// Turns an engine mesh into what the GPU gets: all surfaces in one vertex and index array,
// each surface with its shape. A box-shaped surface has its triangles ordered by side. With
// `weldCorners`, equal corners share one vertex, and a surface whose file gives each triangle
// its own plane's normal drops the normals (the shader lights it by its plane).
void buildMeshGeometry(const Mesh& mesh, bool weldCorners, MeshGeometry& geometry);

}  // namespace engine::sdl
