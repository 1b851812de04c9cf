/*
 * Each draw stores a copy of current_, which then carries over until a setter changes it.
 */
#include "engine/render_recorder.h"

namespace engine {

void RenderRecorder::useShader(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material) {
    current_.pass = pass;
    current_.shader = shader;
    current_.material = material;
}

void RenderRecorder::draw(const RenderDraw& draw) {
    current_.call = draw;
    draws_.push_back(current_);
}

}  // namespace engine
