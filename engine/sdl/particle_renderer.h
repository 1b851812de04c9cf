#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/gl_program.h"
#include "engine/sdl/gpu_stream_mesh.h"

namespace engine {
class ObjectParticles;
}  // namespace engine

namespace engine::sdl {

// Draws the particles of a frame as camera-facing quads, every effect in one call: blended
// over the scene, depth-tested, without writing depth.
class ParticleRenderer {
  public:
    bool build();
    const std::string& error() const { return program_.error(); }

    // Takes the living particles of one effect into this frame.
    void add(const ObjectParticles& effect);
    // Draws what was added and starts the next frame's collection.
    void draw(const mat4& view, const mat4& projection);

  private:
    struct Vertex {
        float centre[3];
        float corner[2];  // the quad's corner, already scaled by the particle's size
        float colour[4];
    };

    GlProgram program_;
    GLint view_ = -1;
    GLint projection_ = -1;
    GpuStreamMesh mesh_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::sdl
