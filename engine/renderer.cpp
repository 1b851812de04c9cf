/*
 * Keeps the scene's colour texture and projection for later passes, and forwards projection and
 * shader changes to the current device.
 */
#include "engine/renderer.h"

#include "engine/main_thread.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace engine {
namespace {

struct Current {
    // Made on the first call to current(); no function here replaces it, so passes can compare
    // handles.
    Ptr<Texture> colorTexture = Texture::create();
    mat4 projection;
};

Current& current() {
    static Current instance;
    return instance;
}

}  // namespace

const Ptr<Texture>& Renderer::getTextureColor() {
    return current().colorTexture;
}

void Renderer::setProjection(const mat4& projection) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Kept here as well because the device interface offers no way to read it back.
    current().projection = projection;
    Render::getDevice().setProjection(projection);
}

const mat4& Renderer::getProjection() {
    return current().projection;
}

void Renderer::setShaderParameters(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material,
                                   bool /*overrideMaterial*/) {
    ENGINE_ASSERT_MAIN_THREAD();
    Render::getDevice().useShader(pass, shader, material);
}

}  // namespace engine
