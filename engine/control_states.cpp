/*
 * Turns key presses and releases into control states by keeping, for each key, a mask with one bit
 * per bound state. A press copies its key's mask into two more masks: one lasts for the frame and
 * feeds get(), the other waits for clear(). beginFrame() must run before the frame's key events,
 * or it would wipe the presses just made.
 */
#include "engine/control_states.h"

namespace engine {
namespace {

// State 3 gives 1 << 3 = 8. The caller checks the range first, since a shift by 32 or more, or by
// a negative count, is undefined.
uint32_t bitOf(int state) {
    return uint32_t{1} << state;
}

}  // namespace

void ControlStates::bind(int state, int key) {
    if (isState(state) && isKey(key)) {
        statesOfKey_[key] |= bitOf(state);
    }
}

void ControlStates::unbind(int state, int key) {
    if (isState(state) && isKey(key)) {
        statesOfKey_[key] &= ~bitOf(state);
    }
}

void ControlStates::unbindAll(int state) {
    if (!isState(state)) {
        return;
    }
    for (StateMask& states : statesOfKey_) {
        states &= ~bitOf(state);
    }
}

bool ControlStates::isBound(int state, int key) const {
    return isState(state) && isKey(key) && (statesOfKey_[key] & bitOf(state)) != 0;
}

void ControlStates::beginFrame() {
    pressedThisFrame_ = 0;
    // A press nobody read in its own frame lapses once its keys are up, so a state that only
    // held-readers use cannot fire a stale press much later.
    StateMask held = 0;
    for (int key = 0; key < NUM_KEYS; ++key) {
        if (keyHeld_[key]) {
            held |= statesOfKey_[key];
        }
    }
    latched_ &= held;
}

void ControlStates::keyPressed(int key) {
    // A repeated press of a key still down is ignored, so holding it cannot latch again after
    // clear().
    if (!isKey(key) || keyHeld_[key]) {
        return;
    }
    // Tracked even while disabled, so a key still down on re-enabling reads as held, though
    // without a latched press.
    keyHeld_[key] = true;
    if (enabled_) {
        latched_ |= statesOfKey_[key];
        pressedThisFrame_ |= statesOfKey_[key];
    }
}

void ControlStates::keyReleased(int key) {
    if (isKey(key)) {
        keyHeld_[key] = false;
    }
}

void ControlStates::releaseAll() {
    keyHeld_.fill(false);
    latched_ = 0;
    pressedThisFrame_ = 0;
}

bool ControlStates::isHeld(int state) const {
    for (int key = 0; key < NUM_KEYS; ++key) {
        if (keyHeld_[key] && (statesOfKey_[key] & bitOf(state)) != 0) {
            return true;
        }
    }
    return false;
}

int ControlStates::get(int state) const {
    if (!enabled_ || !isState(state)) {
        return 0;
    }
    return (pressedThisFrame_ & bitOf(state)) != 0 || isHeld(state) ? 1 : 0;
}

int ControlStates::clear(int state) {
    if (!isState(state)) {
        return 0;
    }
    const bool wasLatched = (latched_ & bitOf(state)) != 0;
    // The latch drops even while disabled, when the call returns 0.
    latched_ &= ~bitOf(state);
    return enabled_ && wasLatched ? 1 : 0;
}

}  // namespace engine
