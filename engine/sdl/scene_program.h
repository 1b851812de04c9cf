#pragma once

#include <array>
#include <string>

#include "engine/mat4.h"
#include "engine/sdl/gl_program.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine::sdl {

// Which variant of the scene program a surface draws with.
struct SurfaceShading {
    // (Nearly) clear fragments are dropped: for textures with holes and blended surfaces. The
    // variant without it never drops one, so the rasteriser can reject hidden fragments by
    // depth before shading them.
    bool dropsClearTexels = false;
    // Lit once per corner instead of once per fragment: for surfaces whose triangles each have
    // one normal, where both give the same light.
    bool lightsCorners = false;
};

// The program every scene surface draws with: instanced matrices as attributes from location
// kWorldLocation on, placed in the world by one anchor matrix per batch, a colour times a
// texture, one directional light plus ambient; in one variant per kind of SurfaceShading.
class SceneProgram {
  public:
    static constexpr GLuint kWorldLocation = 3;
    static constexpr int kTextureUnit = 0;

    bool build();
    const std::string& error() const { return error_; }

    // Per frame.
    void begin(const mat4& view, const mat4& projection, const vec3& lightDirection, const vec3& lightColour,
               const vec3& ambient);
    // Per batch; makes the variant the surface needs current.
    void setSurface(const vec4& colour, bool lit, const SurfaceShading& shading);
    // What the instance matrices are relative to; begin() resets it to the identity.
    void setAnchor(const mat4& anchor);

    // The variant's number: draws in its order change programs least (a change of program costs
    // the software driver far more than a draw).
    static size_t variantOf(const SurfaceShading& shading) {
        return (shading.dropsClearTexels ? 1 : 0) + (shading.lightsCorners ? 2 : 0);
    }
    static constexpr size_t kVariants = 4;

  private:
    struct Variant {
        GlProgram program;
        GLint anchorLinear = -1;
        GLint anchorViewProjection = -1;
        GLint colour = -1;
        GLint lit = -1;
        GLint lightDirection = -1;
        GLint lightColour = -1;
        GLint ambient = -1;
        bool lightCurrent = false;
        bool anchorCurrent = false;
    };

    bool buildVariant(Variant& variant, const SurfaceShading& shading);
    void select(Variant& variant);
    void uploadAnchor(const Variant& variant) const;

    std::array<Variant, kVariants> variants_;  // by variantOf()
    Variant* current_ = nullptr;
    mat4 viewProjection_;
    vec3 lightDirection_;
    vec3 lightColour_;
    vec3 ambient_;
    // The anchor as the shader takes it, column-major: its linear part for normals, and with
    // the view and projection folded in for positions.
    float anchorLinear_[9] = {};
    float anchorViewProjection_[16] = {};
    std::string error_;
};

}  // namespace engine::sdl
