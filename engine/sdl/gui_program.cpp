/*
 * Compiles the shader pair below in build() and, in use(), makes it current with a new projection.
 * build() must have succeeded first, as it looks up the uniform location that use() writes to.
 */
#include "engine/sdl/gui_program.h"

#include "engine/sdl/column_major.h"

namespace engine::sdl {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    vec4 clip = u_proj * vec4(a_position, 0.0, 1.0);
    // The projection maps depth to [0, 1]; GL clips on [-1, 1].
    gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
    o_colour = v_colour * texture(u_texture, v_uv);
}
)";

}  // namespace

bool GuiProgram::build() {
    if (!program_.build(kVertexSource, kFragmentSource)) {
        return false;
    }
    projection_ = program_.uniform("u_proj");
    program_.use();
    // glUniform1i writes to the program in use, hence use() just before. The value stays with the
    // program, so texture unit 0 is set once per build.
    glUniform1i(program_.uniform("u_texture"), 0);
    return true;
}

void GuiProgram::use(const mat4& projection) const {
    program_.use();
    float columns[16];
    writeColumnMajor(projection, columns);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, columns);
}

}  // namespace engine::sdl
