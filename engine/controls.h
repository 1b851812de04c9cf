#pragma once

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

// A player's view of the control states; all of them read the application's one table.
class Controls : public EngineObject {
  public:
    enum STATE {
        STATE_FORWARD = 0,
        STATE_BACKWARD,
        STATE_MOVE_LEFT,
        STATE_MOVE_RIGHT,
        STATE_TURN_UP,
        STATE_TURN_DOWN,
        STATE_TURN_LEFT,
        STATE_TURN_RIGHT,
        STATE_CROUCH,
        STATE_JUMP,
        STATE_RUN,
        STATE_USE,
        STATE_FIRE,
        STATE_SAVE,
        STATE_RESTORE,
        STATE_SCREENSHOT,
        STATE_AUX_0,
        STATE_AUX_1,
        STATE_AUX_2,
        STATE_AUX_3,
        STATE_AUX_4,
        STATE_AUX_5,
        STATE_AUX_6,
        STATE_AUX_7,
        STATE_AUX_8,
        STATE_AUX_9,
        STATE_AUX_A,
        STATE_AUX_B,
        STATE_AUX_C,
        STATE_AUX_D,
        STATE_AUX_E,
        STATE_AUX_F,
        NUM_STATES,
    };

    static Ptr<Controls> create();

    // 1 while a key of the state is held (or was pressed this frame); 0 out of range.
    int getState(int state) const;
    // 1 once per press: the state is cleared until its key is released and pressed again.
    int clearState(int state);
};

using ControlsPtr = Ptr<Controls>;

}  // namespace engine
