/*
 * Expands each particle into four vertices and six indices on the processor and leaves turning the
 * quad towards the camera to the vertex shader. build must succeed once before anything is drawn;
 * after that each frame calls add per effect and draw once, which uploads both lists and empties
 * them.
 */
#include "engine/sdl/particle_renderer.h"

#include <cstddef>

#include "engine/object_particles.h"
#include "engine/sdl/blended_pass.h"
#include "engine/sdl/matrix_uniform.h"

namespace engine::sdl {

namespace {

// The corner goes on in view space, so every quad faces the camera.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec4 v_colour;
void main() {
    v_colour = a_colour;
    vec4 centre = u_view * vec4(a_centre, 1.0);
    gl_Position = u_projection * (centre + vec4(a_corner, 0.0, 0.0));
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main() {
    if (v_colour.a <= 0.003) {
        discard;
    }
    o_colour = v_colour;
}
)";

// The corners span one unit around the centre, so the effect's size is the quad's full width: size
// 2 reaches from -1 to 1.
constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

}  // namespace

bool ParticleRenderer::build() {
    if (!program_.build(kVertexSource, kFragmentSource)) {
        return false;
    }
    view_ = program_.uniform("u_view");
    projection_ = program_.uniform("u_projection");
    // Listed in the order of the shader's locations 0, 1 and 2; a change to Vertex or to the
    // shader's inputs has to be made here too.
    mesh_.setLayout({{offsetof(Vertex, centre), GL_FLOAT, 3, false},
                     {offsetof(Vertex, corner), GL_FLOAT, 2, false},
                     {offsetof(Vertex, colour), GL_FLOAT, 4, false}},
                    sizeof(Vertex));
    return true;
}

void ParticleRenderer::add(const ObjectParticles& effect) {
    const float size = effect.getSettings().size;
    for (const ObjectParticles::Particle& particle : effect.getParticles()) {
        const vec4 colour = effect.getParticleColor(particle);
        // Taken before the four corners are added, as the quad's indices count from it: the second
        // particle has first = 4 and gets 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<uint32_t>(vertices_.size());
        for (const auto& corner : kCorners) {
            vertices_.push_back({{particle.position.x, particle.position.y, particle.position.z},
                                 {corner[0] * size, corner[1] * size},
                                 {colour.x, colour.y, colour.z, colour.w}});
        }
        for (const uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices_.push_back(first + index);
        }
    }
}

void ParticleRenderer::draw(const mat4& view, const mat4& projection) {
    // A frame without particles touches no GL state.
    if (!indices_.empty()) {
        mesh_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex), indices_.data(), indices_.size());
        program_.use();
        setMatrixUniform(view_, view);
        setMatrixUniform(projection_, projection);
        beginBlendedPass(GL_SRC_ALPHA);
        mesh_.bind();
        mesh_.draw(GL_TRIANGLES, 0, 0, static_cast<int>(indices_.size()), 1);
        endBlendedPass();
    }
    // Emptied whether or not anything was drawn, so no particle carries over into the next frame.
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine::sdl
