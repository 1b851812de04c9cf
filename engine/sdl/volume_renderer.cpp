/*
 * Collects volume boxes during a frame and ray-marches them in one blended pass. build must
 * succeed first, as it compiles the program, looks up its uniforms and uploads the cube that all
 * boxes share. add then records a box's matrix, texture, colour and resolution, and draw renders
 * the records in the order they were added and empties the list. The shader works in each box's
 * local space, so draw carries the camera and the inverse of the clip transform there.
 */
#include "engine/sdl/volume_renderer.h"

#include <algorithm>

#include "engine/material.h"
#include "engine/object_volume_box.h"
#include "engine/sdl/blended_pass.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/matrix_uniform.h"

namespace engine::sdl {

namespace {

constexpr GLint kVolumeUnit = 0;
constexpr GLint kSceneDepthUnit = 1;

// Passes the cube position on untransformed, so each fragment knows its point on the box in local
// space.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_local;
void main() {
    v_local = a_position;
    gl_Position = u_projection * (u_view * (u_world * vec4(a_position, 1.0)));
}
)";

// Everything runs in the box's own space, the unit cube around the origin. Both faces are
// drawn and each fragment keeps only the box surface the ray meets first: the near face from
// outside, the far one from inside, so the march works from anywhere.
const char* const kFragmentSource = R"(#version 330 core
in vec3 v_local;
uniform sampler3D u_volume;
uniform sampler2D u_sceneDepth;
uniform bool u_hasSceneDepth;
uniform vec2 u_depthOrigin;
uniform vec2 u_depthSize;
uniform mat4 u_clipToLocal;
uniform vec4 u_colour;
uniform vec3 u_cameraLocal;
uniform float u_texels;
out vec4 o_colour;
const float kStep = 1.0 / 48.0;
const int kMaxSteps = 96;
void main() {
    vec3 toFragment = v_local - u_cameraLocal;
    float fragmentDistance = length(toFragment);
    vec3 direction = toFragment / max(fragmentDistance, 1e-6);
    vec3 inverse = 1.0 / mix(direction, vec3(1e-6), lessThan(abs(direction), vec3(1e-6)));
    vec3 t0 = (vec3(-0.5) - u_cameraLocal) * inverse;
    vec3 t1 = (vec3(0.5) - u_cameraLocal) * inverse;
    vec3 nearest = min(t0, t1);
    vec3 farthest = max(t0, t1);
    float enter = max(max(nearest.x, nearest.y), nearest.z);
    float leave = min(min(farthest.x, farthest.y), farthest.z);
    float first = enter > 0.0 ? enter : leave;
    if (abs(fragmentDistance - first) > 1e-3 * (1.0 + first)) {
        discard;
    }
    // The march ends where the ray meets the scene's surfaces.
    if (u_hasSceneDepth) {
        vec2 uv = (gl_FragCoord.xy - u_depthOrigin) / u_depthSize;
        float depth = texture(u_sceneDepth, uv).r;
        if (depth < 1.0) {
            vec4 surface = u_clipToLocal * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
            leave = min(leave, dot(surface.xyz / surface.w - u_cameraLocal, direction));
        }
    }
    float t = max(enter, 0.0) + 0.5 * kStep;
    // A texel's alpha is its opacity over one texel's length, whatever the step.
    float exponent = kStep * u_texels;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kMaxSteps && t < leave && sum.a < 0.995; ++i) {
        vec4 texel = u_colour * texture(u_volume, u_cameraLocal + direction * t + vec3(0.5));
        float alpha = 1.0 - pow(1.0 - clamp(texel.a, 0.0, 1.0), exponent);
        sum += (1.0 - sum.a) * vec4(texel.rgb * alpha, alpha);
        t += kStep;
    }
    if (sum.a <= 0.003) {
        discard;
    }
    o_colour = sum;
}
)";

}  // namespace

bool VolumeRenderer::build() {
    if (!program_.build(kVertexSource, kFragmentSource)) {
        return false;
    }
    world_ = program_.uniform("u_world");
    view_ = program_.uniform("u_view");
    projection_ = program_.uniform("u_projection");
    colour_ = program_.uniform("u_colour");
    cameraLocal_ = program_.uniform("u_cameraLocal");
    texels_ = program_.uniform("u_texels");
    clipToLocal_ = program_.uniform("u_clipToLocal");
    hasSceneDepth_ = program_.uniform("u_hasSceneDepth");
    depthOrigin_ = program_.uniform("u_depthOrigin");
    depthSize_ = program_.uniform("u_depthSize");
    // glUniform1i acts on the program in use, so this must come before the sampler units are set.
    program_.use();
    glUniform1i(program_.uniform("u_volume"), kVolumeUnit);
    glUniform1i(program_.uniform("u_sceneDepth"), kSceneDepthUnit);

    std::vector<float> corners;
    // Bits 0, 1 and 2 of the number choose the x, y and z side: corner 5 is (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner) {
        corners.insert(corners.end(), {(corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                                       (corner & 4) != 0 ? 0.5f : -0.5f});
    }
    // Two triangles per face; the shader does not care about winding.
    const uint32_t faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    cube_.setLayout({{0, GL_FLOAT, 3, false}}, 3 * sizeof(float));
    cube_.upload(corners.data(), corners.size() * sizeof(float), faces, std::size(faces));
    return true;
}

bool VolumeRenderer::add(const ObjectVolumeBox& box, GlTextureCache& textures) {
    const MaterialPtr material = box.getMaterial(0);
    if (!material || material->isDeleted() || material->getKind() != Material::KIND_VOLUME) {
        return false;
    }
    const TexturePtr texture = material->getTexture(0);
    // A volume material is claimed even when no 3D texture comes back; the box is then just not
    // recorded, and true still tells the caller it is handled.
    const GLuint name = textures.get3D(texture);
    if (name != 0) {
        // The shader raises transparency to the power texels / 48: a longest side of 64 gives
        // 1.33, so an alpha of 0.1 becomes about 0.13 per step. The 1 keeps the count above zero.
        const int texels = std::max({texture->getWidth(), texture->getHeight(), texture->getDepth(), 1});
        // The size scales first, then the box's transform applies: with size (4, 2, 2) the corner
        // at 0.5 lies at (2, 1, 1) before it is placed in the world.
        const mat4 world = box.getWorldTransform() * mat4::compose(vec3(), quat(), box.getSize());
        volumes_.push_back({world, name, material->getParameterColor("albedo_color"), texels});
    }
    return true;
}

void VolumeRenderer::draw(const mat4& view, const mat4& projection, const vec3& cameraPosition) {
    if (!volumes_.empty()) {
        // Taken before any volume is drawn, so that the march can stop at the scene's depth; a
        // zero name makes the shader march through the whole box.
        const GLuint sceneDepth = sceneDepth_.capture();
        program_.use();
        setMatrixUniform(view_, view);
        setMatrixUniform(projection_, projection);
        glUniform1i(hasSceneDepth_, sceneDepth != 0 ? 1 : 0);
        glUniform2f(depthOrigin_, static_cast<float>(sceneDepth_.origin().x),
                    static_cast<float>(sceneDepth_.origin().y));
        glUniform2f(depthSize_, static_cast<float>(sceneDepth_.size().x),
                    static_cast<float>(sceneDepth_.size().y));
        glActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
        glBindTexture(GL_TEXTURE_2D, sceneDepth);
        // The shader's colour is already multiplied by its alpha, hence GL_ONE.
        beginBlendedPass(GL_ONE);
        // Back to the volume unit, or the 3D binds in the loop would go to the depth unit.
        glActiveTexture(GL_TEXTURE0 + kVolumeUnit);
        cube_.bind();
        const mat4 clipToWorld = (projection * view).inverse();
        for (const Volume& volume : volumes_) {
            const mat4 worldToLocal = volume.box.inverse();
            setMatrixUniform(world_, volume.box);
            // Leads a screen position and its depth back into the box, where the shader measures
            // how far the ray may go.
            setMatrixUniform(clipToLocal_, worldToLocal * clipToWorld);
            // Ray lengths are local too: 96 steps of 1/48 cover 2 units, more than the cube's
            // diagonal of about 1.73.
            const vec3 camera = worldToLocal.transformPoint(cameraPosition);
            glUniform3f(cameraLocal_, camera.x, camera.y, camera.z);
            glUniform4f(colour_, volume.colour.x, volume.colour.y, volume.colour.z, volume.colour.w);
            glUniform1f(texels_, static_cast<float>(volume.texels));
            glBindTexture(GL_TEXTURE_3D, volume.texture);
            // Six faces of two triangles make 36 indices.
            cube_.draw(GL_TRIANGLES, 0, 0, 36, 1);
        }
        glBindTexture(GL_TEXTURE_3D, 0);
        glActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        endBlendedPass();
    }
    // The records hold for one frame; boxes must be added again for the next.
    volumes_.clear();
}

}  // namespace engine::sdl
