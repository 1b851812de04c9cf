#include "engine/render_recorder.h"

namespace engine {

void RenderRecorder::useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) {
    pass_ = pass;
    shader_ = shader;
    material_ = material;
}

void RenderRecorder::draw(const RenderDraw& draw) {
    draws_.push_back({draw, state_, projection_, pass_, shader_, material_, target_});
}

}  // namespace engine
