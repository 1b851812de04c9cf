#include "engine/sdl/scene_renderer.h"

#include <algorithm>
#include <functional>

#include "engine/sdl/backend_warning.h"

namespace engine::sdl {

namespace {

// A software driver sets up and bins the triangles on this thread and rasterises them on its
// own threads only once they are flushed. Flushed every few thousand triangles, a frame is
// mostly rasterised while the rest of it is still being sent, instead of all at its end.
constexpr long long kTrianglesPerHandOff = 4000;

}  // namespace

bool SceneRenderer::build(const std::string& fontPath) {
    if (!program_.build()) {
        error_ = "scene shader: " + program_.error();
        return false;
    }
    if (!particles_.build()) {
        error_ = "particle shader: " + particles_.error();
        return false;
    }
    if (!volumes_.build()) {
        error_ = "volume shader: " + volumes_.error();
        return false;
    }
    // Without the font the scene still draws; only text objects stay empty.
    if (!glyphs_.load(fontPath)) {
        backendWarning(glyphs_.error());
    }
    return true;
}

void SceneRenderer::beginFrame(ivec2 windowSize, const RenderPreset::Values& settings) {
    settings_ = settings;
    phases_ = FramePhases{.measure = phases_.measure};
    sceneSize_ = target_.begin(windowSize, settings.samples, settings.resolutionScale);
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(settings.background.x, settings.background.y, settings.background.z, settings.background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SceneRenderer::setCamera(const mat4& view, const mat4& projection, const vec3& cameraPosition) {
    view_ = view;
    projection_ = projection;
    if (sceneSize_.x > 0) {
        projection_(0, 0) *= static_cast<float>(sceneSize_.y) / static_cast<float>(sceneSize_.x);
    }
    cameraPosition_ = cameraPosition;
    frustum_.set(projection_ * view_);
}

void SceneRenderer::addSurface(const GpuMesh* mesh, const SurfaceShape& shape, const void* materialKey,
                               const SurfaceLook& look, const mat4& world) {
    batcher_.add(mesh, shape, materialKey, look, world);
}

void SceneRenderer::addText(const std::shared_ptr<const void>& owner, const std::string& text,
                            const SurfaceLook& look, const mat4& world, float wrapEms) {
    if (!glyphs_.isLoaded() || text.empty()) {
        return;
    }
    const uint64_t layoutKey = std::hash<std::string>()(text) * 31 + std::hash<float>()(wrapEms);
    const GpuMesh* mesh = texts_.meshFor(owner, layoutKey, [&](MeshGeometry& geometry) {
        glyphs_.layout(text, wrapEms, geometry.vertices, geometry.indices);
        SurfaceShape whole;
        whole.range.count = static_cast<int>(geometry.indices.size());
        geometry.surfaces.push_back(whole);
    });
    if (mesh == nullptr) {
        return;
    }
    SurfaceLook glyphLook = look;
    glyphLook.texture = glyphs_.texture();
    glyphLook.transparent = true;
    glyphLook.lit = false;
    // Each text is its own mesh, so each is its own batch; they share the atlas look.
    batcher_.add(mesh, mesh->surfaces().front(), &glyphs_, glyphLook, world);
}

void SceneRenderer::handOffIfDue() {
    if (tally_.triangles - trianglesHandedOff_ >= kTrianglesPerHandOff) {
        glFlush();
        trianglesHandedOff_ = tally_.triangles;
    }
}

void SceneRenderer::finishFrame(GLuint whiteTexture) {
    PhaseClock clock;
    batcher_.prepare(cameraPosition_);
    phases_.prepare += clock.lap();

    tally_ = DrawTally{};
    const BatchView view{frustum_, cameraPosition_, whiteTexture, shortcuts_};
    program_.begin(view_, projection_, settings_.lightDirection, settings_.lightColour, settings_.ambient);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Grouped by program variant, so the program changes at most once per variant.
    const auto variantOf = [&](const InstanceBatch* batch) {
        return SceneProgram::variantOf(shadingOf(batch->look(), batch->shape(), shortcuts_.lightCorners));
    };
    std::stable_sort(keptBatches_.begin(), keptBatches_.end(),
                     [&](const InstanceBatch* a, const InstanceBatch* b) { return variantOf(a) < variantOf(b); });
    trianglesHandedOff_ = 0;
    for (const InstanceBatch* batch : keptBatches_) {
        batch->draw(program_, view, tally_);
        handOffIfDue();
    }
    keptBatches_.clear();
    batcher_.drawOpaque(program_, view, tally_);
    handOffIfDue();
    batcher_.drawTransparent(program_, view, tally_);
    handOffIfDue();
    setBackFaceCulling(false);
    volumes_.draw(view_, projection_, cameraPosition_);
    particles_.draw(view_, projection_);
    // The rest goes too, so that it is rasterised while the interface is drawn over it.
    glFlush();
    phases_.draw = clock.lap();
    if (phases_.measure) {
        glFinish();
        phases_.rasterise = clock.lap();
    }
    target_.finish();
    meshes_.collect();
    texts_.collect();
}

}  // namespace engine::sdl
