#pragma once

#include <array>
#include <cstdint>

#include "engine/key_codes.h"

namespace engine {

// The 32 numbered control states and the keys bound to them, many to many. A state is held
// while any of its keys is; a press latches it until read by clear(), or until the frame after
// its keys were released. Nothing latches or reads as set while disabled.
class ControlStates : public KeyCodes {
  public:
    static constexpr int kNumStates = 32;

    static bool isState(int state) { return state >= 0 && state < kNumStates; }

    void bind(int state, int key);
    void unbind(int state, int key);
    void unbindAll(int state);
    bool isBound(int state, int key) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void beginFrame();
    void keyPressed(int key);
    void keyReleased(int key);
    void releaseAll();

    // 1 while held or pressed in this frame, else 0.
    int get(int state) const;
    // 1 once per press, then 0 until the next one.
    int clear(int state);

  private:
    using StateMask = uint32_t;

    bool isHeld(int state) const;

    std::array<StateMask, NUM_KEYS> statesOfKey_{};
    std::array<bool, NUM_KEYS> keyHeld_{};
    StateMask latched_ = 0;
    StateMask pressedThisFrame_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
