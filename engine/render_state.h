#pragma once

#include <array>

#include "engine/ptr.h"

namespace engine {

class Texture;

// The fixed-function state of the next draw: changes collect here and reach the renderer on
// flushStates(); saveState() / restoreState() bracket a pass that changes it.
class RenderState {
  public:
    enum BLEND {
        BLEND_NONE = 0,
        BLEND_ZERO,
        BLEND_ONE,
        BLEND_SRC_COLOR,
        BLEND_ONE_MINUS_SRC_COLOR,
        BLEND_SRC_ALPHA,
        BLEND_ONE_MINUS_SRC_ALPHA,
        BLEND_DEST_COLOR,
        BLEND_ONE_MINUS_DEST_COLOR,
        BLEND_DEST_ALPHA,
        BLEND_ONE_MINUS_DEST_ALPHA,
    };
    enum BLEND_OP {
        BLEND_OP_ADD = 0,
        BLEND_OP_SUBTRACT,
        BLEND_OP_REVERSE_SUBTRACT,
        BLEND_OP_MIN,
        BLEND_OP_MAX
    };
    enum CULL { CULL_NONE = 0, CULL_BACK, CULL_FRONT };
    enum DEPTH {
        DEPTH_NONE = 0,
        DEPTH_EQUAL,
        DEPTH_LESS,
        DEPTH_LESS_EQUAL,
        DEPTH_GREATER,
        DEPTH_GREATER_EQUAL
    };
    enum BIND { BIND_VERTEX = 0, BIND_FRAGMENT };

    static constexpr int kNumTextureSlots = 16;

    struct Scissor {
        bool enabled = false;
        // Fractions of the viewport, origin at the bottom left.
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
        bool operator==(const Scissor&) const = default;
    };

    struct Viewport {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Viewport&) const = default;
    };

    struct Values {
        int blendSource = BLEND_NONE;
        int blendDestination = BLEND_NONE;
        int blendOperation = BLEND_OP_ADD;
        int polygonCull = CULL_BACK;
        int depthFunc = DEPTH_LESS_EQUAL;
        Viewport viewport;
        Scissor scissor;
        std::array<Ptr<Texture>, kNumTextureSlots> fragmentTextures;
        std::array<Ptr<Texture>, kNumTextureSlots> vertexTextures;
    };

    static void saveState();
    // Without a matching saveState() the defaults come back.
    static void restoreState();
    // Back to the defaults; `textures` also unbinds every texture slot.
    static void clearStates(bool textures = false);

    static void setBlendFunc(int source, int destination, int operation = BLEND_OP_ADD);
    static void setPolygonCull(int cull);
    static void setDepthFunc(int func);
    static void setViewport(int x, int y, int width, int height);
    // Fractions of the viewport with the origin at the bottom left; clamped to [0, 1]. The
    // full viewport (0, 0, 1, 1) turns the test off.
    static void setScissorTest(float x, float y, float width, float height);
    // An out-of-range slot is ignored.
    static void setTexture(int bind, int slot, const Ptr<Texture>& texture);
    static void flushStates();

    // What the next flushStates() hands on.
    static const Values& getPending();
};

}  // namespace engine
