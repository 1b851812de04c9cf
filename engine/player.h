#pragma once

#include "engine/controls.h"
#include "engine/mat4.h"
#include "engine/node.h"
#include "engine/vec3.h"

namespace engine {

class Player;
using PlayerPtr = Ptr<Player>;

// A camera: it looks down its local -z axis with local +y up, and its projection is built for
// an aspect of 1; the viewport's aspect is applied by whoever draws or picks through it.
class Player : public Node {
  public:
    static PlayerPtr cast(const NodePtr& node) { return node.cast<Player>(); }

    void setFov(float degrees);
    float getFov() const { return fov_; }
    void setZNear(float distance);
    float getZNear() const { return zNear_; }
    void setZFar(float distance);
    float getZFar() const { return zFar_; }
    // OpenGL clip space, vertical field of view, aspect 1.
    mat4 getProjection() const;

    // World direction of the ray through pixel (x, y) of a viewport at (left, top) of the given
    // size, y growing downwards; a viewport without area looks straight ahead.
    vec3 getDirectionFromScreen(int x, int y, int left, int top, int width, int height) const;

    // Whether the engine's own steering may move the player; this engine has none, so it is
    // only kept.
    void setControlled(bool controlled) { controlled_ = controlled; }
    bool isControlled() const { return controlled_; }
    // The player's view of the application's control states.
    const ControlsPtr& getControls() const { return controls_; }

  protected:
    explicit Player(TYPE type);
    void copyPlayerStateTo(Player& copy) const;

  private:
    float fov_ = 60.0f;
    float zNear_ = 0.1f;
    float zFar_ = 10000.0f;
    bool controlled_ = true;
    ControlsPtr controls_;
};

}  // namespace engine
