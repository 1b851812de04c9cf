#pragma once

#include <string>
#include <vector>

#include "engine/mat4.h"
#include "engine/sdl/gl_program.h"
#include "engine/sdl/gpu_stream_mesh.h"
#include "engine/sdl/scene_depth_copy.h"
#include "engine/vec4.h"

namespace engine {
class ObjectVolumeBox;
}  // namespace engine

namespace engine::sdl {

class GlTextureCache;

// Draws volume boxes by marching the view ray through each box's 3D texture in fixed steps:
// each sample is the colour times the texel, composited front to back. The box's nearest face
// is depth-tested against the scene, and the march stops at the scene's surfaces inside the
// box. The texture runs u along x, v along y and w along z from the box's minimum corner.
class VolumeRenderer {
  public:
    bool build();
    const std::string& error() const { return program_.error(); }

    // Takes a box whose material is of the volume kind into this frame (false for any other
    // material). Without a 3D image in slot 0 it draws nothing.
    bool add(const ObjectVolumeBox& box, GlTextureCache& textures);
    // Draws what was added and starts the next frame's collection.
    void draw(const mat4& view, const mat4& projection, const vec3& cameraPosition);

  private:
    struct Volume {
        mat4 box;  // the unit cube around the origin to the box in world space
        GLuint texture;
        vec4 colour;
        int texels;
    };

    GlProgram program_;
    GLint world_ = -1;
    GLint view_ = -1;
    GLint projection_ = -1;
    GLint colour_ = -1;
    GLint cameraLocal_ = -1;
    GLint texels_ = -1;
    GLint clipToLocal_ = -1;
    GLint hasSceneDepth_ = -1;
    GLint depthOrigin_ = -1;
    GLint depthSize_ = -1;
    SceneDepthCopy sceneDepth_;
    GpuStreamMesh cube_;
    std::vector<Volume> volumes_;
};

}  // namespace engine::sdl
