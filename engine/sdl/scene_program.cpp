#include "engine/sdl/scene_program.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
uniform mat4 u_anchor;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_normal;
out vec3 v_position;
out vec2 v_uv;
void main() {
    mat4 world = u_anchor * mat4(a_world0, a_world1, a_world2, a_world3);
    vec4 position = world * vec4(a_position, 1.0);
    v_normal = mat3(world) * a_normal;
    v_position = position.xyz;
    v_uv = a_uv;
    gl_Position = u_projection * (u_view * position);
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec3 v_normal;
in vec3 v_position;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_colour;
uniform bool u_lit;
uniform bool u_faceted;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
out vec4 o_colour;
void main() {
    vec4 base = u_colour * texture(u_texture, v_uv);
    if (base.a <= 0.003) {
        discard;
    }
    vec3 light = vec3(1.0);
    if (u_lit) {
        // A faceted surface shares its corners, so its normal is the triangle's plane.
        vec3 normal = u_faceted ? cross(dFdx(v_position), dFdy(v_position)) : v_normal;
        // Both faces catch the light, so open meshes and planes never turn black.
        float facing = abs(dot(normalize(normal), -u_lightDirection));
        light = u_ambient + u_lightColour * facing;
    }
    o_colour = vec4(base.rgb * light, base.a);
}
)";

}  // namespace

bool SceneProgram::build() {
    if (!program_.build(kVertexSource, kFragmentSource)) {
        return false;
    }
    anchor_ = program_.uniform("u_anchor");
    faceted_ = program_.uniform("u_faceted");
    view_ = program_.uniform("u_view");
    projection_ = program_.uniform("u_projection");
    colour_ = program_.uniform("u_colour");
    lit_ = program_.uniform("u_lit");
    lightDirection_ = program_.uniform("u_lightDirection");
    lightColour_ = program_.uniform("u_lightColour");
    ambient_ = program_.uniform("u_ambient");
    program_.use();
    glUniform1i(program_.uniform("u_texture"), kTextureUnit);
    return true;
}

void SceneProgram::begin(const mat4& view, const mat4& projection, const vec3& lightDirection,
                         const vec3& lightColour, const vec3& ambient) const {
    program_.use();
    float columns[16];
    writeColumnMajor(view, columns);
    glUniformMatrix4fv(view_, 1, GL_FALSE, columns);
    writeColumnMajor(projection, columns);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, columns);
    const vec3 direction = lightDirection.normalize();
    glUniform3f(lightDirection_, direction.x, direction.y, direction.z);
    glUniform3f(lightColour_, lightColour.x, lightColour.y, lightColour.z);
    glUniform3f(ambient_, ambient.x, ambient.y, ambient.z);
    setAnchor(mat4());
}

void SceneProgram::setSurface(const vec4& colour, bool lit, bool faceted) const {
    glUniform4f(colour_, colour.x, colour.y, colour.z, colour.w);
    glUniform1i(lit_, lit ? 1 : 0);
    glUniform1i(faceted_, faceted ? 1 : 0);
}

void SceneProgram::setAnchor(const mat4& anchor) const {
    float columns[16];
    writeColumnMajor(anchor, columns);
    glUniformMatrix4fv(anchor_, 1, GL_FALSE, columns);
}

}  // namespace engine::sdl
