#pragma once

#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/gpu_mesh.h"

namespace engine::sdl {

// Instances of a small surface drawn as one mesh: the surface's corners are moved into place by
// each instance's matrix on the processor when the instances change, and a frame draws them
// without instancing. A software driver runs its whole vertex pipeline once per instance of an
// instanced draw, which costs far more than moving a few dozen corners once.
class BakedInstances {
  public:
    // Surfaces up to this many distinct corners are baked (a box, a tuft of grass, a star):
    // moving that many corners costs about what a software driver spends on one instance, so
    // instances that move every frame lose nothing and the ones that hold still gain it all.
    static constexpr int kMostCorners = 32;

    // The number of distinct corners the triangles of `range` use.
    static int cornersOf(const MeshGeometry& geometry, const IndexRange& range);

    // One copy of `range` of `source` per matrix, in the order of the matrices: the copy of
    // instance i takes indices [i * range.count, (i + 1) * range.count).
    void bake(const MeshGeometry& source, const IndexRange& range, const std::vector<mat4>& matrices);
    // Binds the copies, with the identity as every vertex's instance matrix (the program reads
    // it from four attributes from `instanceLocation` on).
    void bind(GLuint instanceLocation) const;
    // Draws indices [first, first + count) of the copies; bind() first.
    void draw(int first, int count) const { mesh_.drawInstanced(first, count, 1); }

  private:
    GpuMesh mesh_;
};

}  // namespace engine::sdl
