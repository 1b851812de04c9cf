/*
 * Builds the one shared input state on first use, with a pad in each slot.
 */
#include "engine/input_state.h"

namespace engine {

InputState::InputState() {
    for (int slot = 0; slot < kMaxGamePads; ++slot) {
        gamePads[slot] = makePtr<InputGamePad>(slot);
    }
}

InputState& InputState::get() {
    static InputState state;
    return state;
}

}  // namespace engine
