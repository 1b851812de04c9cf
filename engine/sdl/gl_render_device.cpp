/*
 * Turns the render state, shader, target and meshes of passes drawn after the scene into OpenGL
 * calls on the window's framebuffer. beginFrame() comes first, because it supplies the window size
 * that applyState() falls back to and the frame number that mesh copies are stamped with.
 * applyState() and useShader() leave their choices in the GL context, and draw() relies on them.
 * Dynamic meshes are copied to the GPU by streamMeshFor(), which uploads again when the source has
 * changed, and collect() drops copies that have gone unused.
 */
#include "engine/sdl/gl_render_device.h"

#include "engine/mesh_dynamic.h"
#include "engine/render_target.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/scissor_rect.h"
#include "engine/texture.h"

namespace engine::sdl {

namespace {

// Values not listed become GL_ONE. BLEND_NONE would too, so applyState() has to rule it out before
// calling this.
GLenum blendFactor(int factor) {
    switch (factor) {
        case RenderState::BLEND_ZERO:
            return GL_ZERO;
        case RenderState::BLEND_SRC_COLOR:
            return GL_SRC_COLOR;
        case RenderState::BLEND_ONE_MINUS_SRC_COLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case RenderState::BLEND_SRC_ALPHA:
            return GL_SRC_ALPHA;
        case RenderState::BLEND_ONE_MINUS_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case RenderState::BLEND_DEST_COLOR:
            return GL_DST_COLOR;
        case RenderState::BLEND_ONE_MINUS_DEST_COLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case RenderState::BLEND_DEST_ALPHA:
            return GL_DST_ALPHA;
        case RenderState::BLEND_ONE_MINUS_DEST_ALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        default:
            return GL_ONE;
    }
}

GLenum blendEquation(int operation) {
    switch (operation) {
        case RenderState::BLEND_OP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case RenderState::BLEND_OP_REVERSE_SUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case RenderState::BLEND_OP_MIN:
            return GL_MIN;
        case RenderState::BLEND_OP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// DEPTH_NONE has no case here and would come out as GL_LEQUAL, so applyState() disables the test
// instead of asking.
GLenum depthFunction(int func) {
    switch (func) {
        case RenderState::DEPTH_EQUAL:
            return GL_EQUAL;
        case RenderState::DEPTH_LESS:
            return GL_LESS;
        case RenderState::DEPTH_GREATER:
            return GL_GREATER;
        case RenderState::DEPTH_GREATER_EQUAL:
            return GL_GEQUAL;
        default:
            return GL_LEQUAL;
    }
}

}  // namespace

bool GlRenderDevice::build() {
    return guiProgram_.build();
}

void GlRenderDevice::beginFrame(ivec2 windowSize) {
    windowSize_ = windowSize;
    ++frame_;
}

void GlRenderDevice::applyState(const RenderState::Values& state) {
    // One missing factor is enough to turn blending off; the other factor is then ignored.
    if (state.blendSource == RenderState::BLEND_NONE || state.blendDestination == RenderState::BLEND_NONE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendEquation(blendEquation(state.blendOperation));
        glBlendFunc(blendFactor(state.blendSource), blendFactor(state.blendDestination));
    }
    if (state.polygonCull == RenderState::CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.polygonCull == RenderState::CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    if (state.depthFunc == RenderState::DEPTH_NONE) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(depthFunction(state.depthFunc));
    }
    const RenderState::Viewport& viewport = state.viewport;
    // A zero or negative width or height selects the whole window, and the viewport's x and y are
    // dropped with it.
    const bool wholeWindow = viewport.width <= 0 || viewport.height <= 0;
    const ivec2 origin = wholeWindow ? ivec2() : ivec2(viewport.x, viewport.y);
    const ivec2 size = wholeWindow ? windowSize_ : ivec2(viewport.width, viewport.height);
    glViewport(origin.x, origin.y, size.x, size.y);
    if (state.scissor.enabled) {
        // The box is computed from the viewport's size alone, so the viewport's origin is added
        // afterwards: in a viewport at (100, 50), a box at (10, 20) is scissored at (110, 70).
        const PixelRect box =
            scissorPixels(state.scissor.x, state.scissor.y, state.scissor.width, state.scissor.height, size);
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin.x + box.x, origin.y + box.y, box.width, box.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    for (int slot = 0; slot < RenderState::kNumTextureSlots; ++slot) {
        const Ptr<Texture>& texture = state.fragmentTextures[static_cast<size_t>(slot)];
        if (slot > 0 && !texture) {
            continue;  // only slot 0 is sampled; leave the rest alone
        }
        const GLuint name = textures_.get(texture);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
        // A name of 0 means an empty handle or no 2D pixels. The white texel stands in, because
        // sampling texture 0 would read black.
        glBindTexture(GL_TEXTURE_2D, name != 0 ? name : textures_.white());
    }
    glActiveTexture(GL_TEXTURE0);
}

// The projection is handed over here, so setProjection() must come before this; a later change
// waits for the next useShader().
void GlRenderDevice::useShader(int, const Ptr<Shader>&, const Ptr<Material>&) {
    // The built-in "imgui" shader is the only one a pass after the scene asks for.
    guiProgram_.use(projection_);
}

void GlRenderDevice::setTarget(const RenderTarget*) {
    // Passes draw over the scene's colour, which is the window's framebuffer by now.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::sdl

namespace engine::sdl {

namespace {

StreamAttribute streamAttribute(const MeshDynamic::Attribute& attribute) {
    switch (attribute.type) {
        case MeshDynamic::TYPE_UCHAR:
            return {attribute.offset, GL_UNSIGNED_BYTE, attribute.size, true};
        case MeshDynamic::TYPE_USHORT:
            return {attribute.offset, GL_UNSIGNED_SHORT, attribute.size, true};
        default:
            return {attribute.offset, GL_FLOAT, attribute.size, false};
    }
}

GLenum drawMode(int mode) {
    switch (mode) {
        case MeshDynamic::MODE_POINTS:
            return GL_POINTS;
        case MeshDynamic::MODE_LINES:
            return GL_LINES;
        default:
            return GL_TRIANGLES;
    }
}

}  // namespace

// A copy last drawn in frame 10 survives through frame 130 and goes at the first collect() from
// frame 131 on, since 131 - 10 is above 120.
void GlRenderDevice::collect() {
    std::erase_if(streamMeshes_,
                  [this](const auto& item) { return frame_ - item.second.lastUsedFrame > kUnusedFrames; });
}

void GlRenderDevice::draw(const RenderDraw& call) {
    GpuStreamMesh* mesh = call.mesh != nullptr ? streamMeshFor(*call.mesh) : nullptr;
    if (mesh == nullptr) {
        return;
    }
    mesh->bind();
    mesh->draw(drawMode(call.mode), call.baseVertex, call.firstIndex, call.endIndex, call.instances);
}

// Returns null when the source has no vertex size, which makes draw() skip the call. The result
// belongs to the map entry and lasts until collect() removes it.
GpuStreamMesh* GlRenderDevice::streamMeshFor(const MeshDynamic& source) {
    if (source.getVertexSize() <= 0) {
        return nullptr;
    }
    StreamEntry& entry = streamMeshes_[&source];
    entry.lastUsedFrame = frame_;
    const std::vector<uint8_t>& vertices = source.getVertexData();
    const std::vector<unsigned int>& indices = source.getIndices();
    // The map key is a bare address, which a new mesh can inherit from a destroyed one, so data
    // pointers and sizes are compared as well as the two revisions.
    const bool current = entry.mesh != nullptr && entry.vertexRevision == source.getVertexRevision() &&
                         entry.indexRevision == source.getIndexRevision() &&
                         entry.vertexData == vertices.data() && entry.indexData == indices.data() &&
                         entry.vertexBytes == vertices.size() && entry.indexCount == indices.size();
    if (current) {
        return entry.mesh.get();
    }
    if (entry.mesh == nullptr) {
        entry.mesh = std::make_unique<GpuStreamMesh>();
    }
    std::vector<StreamAttribute> layout;
    for (const MeshDynamic::Attribute& attribute : source.getVertexFormat()) {
        layout.push_back(streamAttribute(attribute));
    }
    entry.mesh->setLayout(layout, source.getVertexSize());
    // The indices are handed over as they lie in memory, without conversion, so both types must
    // have the same size.
    static_assert(sizeof(unsigned int) == sizeof(uint32_t));
    entry.mesh->upload(vertices.data(), vertices.size(), indices.data(), indices.size());
    // These fields are what the next call compares against. Any value added to the check above
    // must also be stored here, or the copy would look outdated on later draws.
    entry.vertexRevision = source.getVertexRevision();
    entry.indexRevision = source.getIndexRevision();
    entry.vertexData = vertices.data();
    entry.indexData = indices.data();
    entry.vertexBytes = vertices.size();
    entry.indexCount = indices.size();
    return entry.mesh.get();
}

}  // namespace engine::sdl
