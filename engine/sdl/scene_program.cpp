/*
 * Builds the shader variants that surfaces draw with, and uploads light and anchor uniforms to a
 * variant only when its own are stale. build() must succeed first; begin() then stores a frame's
 * camera and light, after which setSurface() and setAnchor() may come in either order before a
 * draw. Uniform values belong to one program each, so every variant carries its own flags, and
 * select() brings a variant up to date when a surface picks it. Binding another program between
 * begin() and the draws would go unnoticed, as a variant held to be current is not bound again.
 */
#include "engine/sdl/scene_program.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

namespace {

// Lighting: both faces catch the light, so open meshes and planes never turn black.
const char* const kLightSource = R"(
uniform bool u_lit;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
vec3 lightFor(vec3 normal) {
    if (!u_lit) {
        return vec3(1.0);
    }
    float facing = abs(dot(normalize(normal), -u_lightDirection));
    return u_ambient + u_lightColour * facing;
}
)";

// The instance matrix first, then the anchor with view and projection folded in: two
// matrix-vector products per vertex and no matrix product, as the vertices are shaded on the
// application's thread in software.
const char* const kVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
uniform mat3 u_anchorLinear;
uniform mat4 u_anchorViewProjection;
#ifdef LIGHT_CORNERS
out vec3 v_light;
#else
out vec3 v_normal;
#endif
out vec2 v_uv;
void main() {
    mat4 instance = mat4(a_world0, a_world1, a_world2, a_world3);
    vec3 normal = u_anchorLinear * (mat3(instance) * a_normal);
#ifdef LIGHT_CORNERS
    v_light = lightFor(normal);
#else
    v_normal = normal;
#endif
    v_uv = a_uv;
    gl_Position = u_anchorViewProjection * (instance * vec4(a_position, 1.0));
}
)";

// The cut-off lies below 1/255, about 0.0039, so under an opaque colour the faintest nonzero 8-bit
// alpha is still drawn and only fully clear texels are dropped.
const char* const kFragmentBody = R"(
#ifdef LIGHT_CORNERS
in vec3 v_light;
#else
in vec3 v_normal;
#endif
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
    vec4 base = u_colour * texture(u_texture, v_uv);
#ifdef DROP_CLEAR
    if (base.a <= 0.003) {
        discard;
    }
#endif
#ifdef LIGHT_CORNERS
    vec3 light = v_light;
#else
    vec3 light = lightFor(v_normal);
#endif
    o_colour = vec4(base.rgb * light, base.a);
}
)";

}  // namespace

bool SceneProgram::build() {
    for (const bool lightsCorners : {false, true}) {
        for (const bool dropsClearTexels : {false, true}) {
            const SurfaceShading shading{dropsClearTexels, lightsCorners};
            if (!buildVariant(variants_[variantOf(shading)], shading)) {
                return false;
            }
        }
    }
    return true;
}

bool SceneProgram::buildVariant(Variant& variant, const SurfaceShading& shading) {
    std::string defines = "#version 330 core\n";
    defines += shading.dropsClearTexels ? "#define DROP_CLEAR\n" : "";
    defines += shading.lightsCorners ? "#define LIGHT_CORNERS\n" : "";
    // lightFor() goes only into the stage that calls it, ahead of the body because GLSL needs a
    // function declared before its use. Its uniforms have the same names in either stage, so the
    // lookups below serve both.
    const std::string vertex = defines + (shading.lightsCorners ? kLightSource : "") + kVertexBody;
    const std::string fragment = defines + (shading.lightsCorners ? "" : kLightSource) + kFragmentBody;
    if (!variant.program.build(vertex.c_str(), fragment.c_str())) {
        error_ = variant.program.error();
        return false;
    }
    const GlProgram& program = variant.program;
    variant.anchorLinear = program.uniform("u_anchorLinear");
    variant.anchorViewProjection = program.uniform("u_anchorViewProjection");
    variant.colour = program.uniform("u_colour");
    variant.lit = program.uniform("u_lit");
    variant.lightDirection = program.uniform("u_lightDirection");
    variant.lightColour = program.uniform("u_lightColour");
    variant.ambient = program.uniform("u_ambient");
    // glUniform1i writes to the program in use, so this one must be bound first. The sampler keeps
    // its unit from then on and is not set again per frame.
    program.use();
    glUniform1i(program.uniform("u_texture"), kTextureUnit);
    return true;
}

void SceneProgram::begin(const mat4& view, const mat4& projection, const vec3& lightDirection,
                         const vec3& lightColour, const vec3& ambient) {
    viewProjection_ = projection * view;
    lightDirection_ = lightDirection.normalize();
    lightColour_ = lightColour;
    ambient_ = ambient;
    // Each variant takes the frame's uniforms when a surface first selects it, so variants this
    // frame does not draw with cost no program change.
    current_ = nullptr;
    for (Variant& variant : variants_) {
        variant.lightCurrent = false;
    }
    // This has to follow the new viewProjection_, which the anchor is combined with, and the
    // clearing of current_, so that it marks the variants stale without uploading anything.
    setAnchor(mat4());
}

void SceneProgram::setSurface(const vec4& colour, bool lit, const SurfaceShading& shading) {
    Variant& variant = variants_[variantOf(shading)];
    // Selecting comes first, as the uniforms below go to whichever program is in use.
    select(variant);
    glUniform4f(variant.colour, colour.x, colour.y, colour.z, colour.w);
    glUniform1i(variant.lit, lit ? 1 : 0);
}

void SceneProgram::setAnchor(const mat4& anchor) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Row 1 of column 2 lands at index 2 * 3 + 1 = 7. The translation is left out, as it
            // must not shift a normal.
            anchorLinear_[column * 3 + row] = anchor(row, column);
        }
    }
    writeColumnMajor(viewProjection_ * anchor, anchorViewProjection_);
    // If variant 0 is current when the anchor changes, it gets the new matrices at once, while
    // variant 2 is only marked stale. Three anchors set before variant 2 is next selected cost it
    // one upload, of the last.
    for (Variant& variant : variants_) {
        variant.anchorCurrent = false;
    }
    if (current_ != nullptr) {
        uploadAnchor(*current_);
        current_->anchorCurrent = true;
    }
}

void SceneProgram::select(Variant& variant) {
    if (current_ != &variant) {
        variant.program.use();
        current_ = &variant;
    }
    if (!variant.lightCurrent) {
        glUniform3f(variant.lightDirection, lightDirection_.x, lightDirection_.y, lightDirection_.z);
        glUniform3f(variant.lightColour, lightColour_.x, lightColour_.y, lightColour_.z);
        glUniform3f(variant.ambient, ambient_.x, ambient_.y, ambient_.z);
        variant.lightCurrent = true;
    }
    if (!variant.anchorCurrent) {
        uploadAnchor(variant);
        variant.anchorCurrent = true;
    }
}

void SceneProgram::uploadAnchor(const Variant& variant) const {
    glUniformMatrix3fv(variant.anchorLinear, 1, GL_FALSE, anchorLinear_);
    glUniformMatrix4fv(variant.anchorViewProjection, 1, GL_FALSE, anchorViewProjection_);
}

}  // namespace engine::sdl
