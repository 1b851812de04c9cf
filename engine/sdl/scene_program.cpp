#include "engine/sdl/scene_program.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

namespace {

// The instance matrix first, then the anchor: two matrix-vector products per vertex instead of
// a matrix product, as the vertices are shaded on the application's thread in software.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
uniform mat4 u_anchor;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    mat4 instance = mat4(a_world0, a_world1, a_world2, a_world3);
    vec4 position = u_anchor * (instance * vec4(a_position, 1.0));
    v_normal = mat3(u_anchor) * (mat3(instance) * a_normal);
    v_uv = a_uv;
    gl_Position = u_viewProjection * position;
}
)";

const char* const kFragmentBody = R"(
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_colour;
uniform bool u_lit;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
out vec4 o_colour;
void main() {
    vec4 base = u_colour * texture(u_texture, v_uv);
#ifdef DROP_CLEAR
    if (base.a <= 0.003) {
        discard;
    }
#endif
    vec3 light = vec3(1.0);
    if (u_lit) {
        // Both faces catch the light, so open meshes and planes never turn black.
        float facing = abs(dot(normalize(v_normal), -u_lightDirection));
        light = u_ambient + u_lightColour * facing;
    }
    o_colour = vec4(base.rgb * light, base.a);
}
)";

}  // namespace

bool SceneProgram::build() {
    return buildVariant(variants_[0], false) && buildVariant(variants_[1], true);
}

bool SceneProgram::buildVariant(Variant& variant, bool dropsClearTexels) {
    const std::string fragment =
        std::string("#version 330 core\n") + (dropsClearTexels ? "#define DROP_CLEAR\n" : "") + kFragmentBody;
    if (!variant.program.build(kVertexSource, fragment.c_str())) {
        error_ = variant.program.error();
        return false;
    }
    const GlProgram& program = variant.program;
    variant.anchor = program.uniform("u_anchor");
    variant.viewProjection = program.uniform("u_viewProjection");
    variant.colour = program.uniform("u_colour");
    variant.lit = program.uniform("u_lit");
    variant.lightDirection = program.uniform("u_lightDirection");
    variant.lightColour = program.uniform("u_lightColour");
    variant.ambient = program.uniform("u_ambient");
    program.use();
    glUniform1i(program.uniform("u_texture"), kTextureUnit);
    return true;
}

void SceneProgram::begin(const mat4& view, const mat4& projection, const vec3& lightDirection,
                         const vec3& lightColour, const vec3& ambient) {
    float viewProjection[16];
    writeColumnMajor(projection * view, viewProjection);
    const vec3 direction = lightDirection.normalize();
    anchor_ = mat4();
    for (Variant& variant : variants_) {
        variant.program.use();
        glUniformMatrix4fv(variant.viewProjection, 1, GL_FALSE, viewProjection);
        glUniform3f(variant.lightDirection, direction.x, direction.y, direction.z);
        glUniform3f(variant.lightColour, lightColour.x, lightColour.y, lightColour.z);
        glUniform3f(variant.ambient, ambient.x, ambient.y, ambient.z);
        uploadAnchor(variant);
        variant.anchorCurrent = true;
        current_ = &variant;
    }
}

void SceneProgram::setSurface(const vec4& colour, bool lit, bool dropsClearTexels) {
    Variant& variant = variants_[dropsClearTexels ? 1 : 0];
    select(variant);
    glUniform4f(variant.colour, colour.x, colour.y, colour.z, colour.w);
    glUniform1i(variant.lit, lit ? 1 : 0);
}

void SceneProgram::setAnchor(const mat4& anchor) {
    anchor_ = anchor;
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
    if (!variant.anchorCurrent) {
        uploadAnchor(variant);
        variant.anchorCurrent = true;
    }
}

void SceneProgram::uploadAnchor(const Variant& variant) const {
    float columns[16];
    writeColumnMajor(anchor_, columns);
    glUniformMatrix4fv(variant.anchor, 1, GL_FALSE, columns);
}

}  // namespace engine::sdl
