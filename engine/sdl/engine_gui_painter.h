#pragma once

#include <cstdint>
#include <vector>

#include "engine/ivec2.h"
#include "engine/sdl/gpu_stream_mesh.h"

namespace engine::sdl {

class GlTextureCache;
class GuiProgram;

// Draws the engine's own widgets (the sprites of Gui::getCurrent()) last in the frame, over
// the scene and the end-of-screen pass, in window pixels from the top left.
class EngineGuiPainter {
  public:
    EngineGuiPainter();

    void paint(const GuiProgram& program, GlTextureCache& textures, ivec2 windowSize);

  private:
    struct Vertex {
        float position[2];
        float uv[2];
        uint8_t colour[4];
    };

    GpuStreamMesh mesh_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::sdl
