/*
 * Keeps one pad's held buttons, edges and axes. Buttons and axes are taken in only while the pad
 * is available, and a button that changes sets an edge that lasts until beginFrame().
 */
#include "engine/input_game_pad.h"

namespace engine {

bool InputGamePad::isButtonPressed(int button) const {
    // The range check comes first and keeps the index inside the array; an unknown button reads as
    // false.
    return isGamePadButton(button) && held_[button];
}

bool InputGamePad::isButtonDown(int button) const {
    return isGamePadButton(button) && wentDown_[button];
}

bool InputGamePad::isButtonUp(int button) const {
    return isGamePadButton(button) && wentUp_[button];
}

void InputGamePad::beginFrame() {
    wentDown_.fill(false);
    wentUp_.fill(false);
}

void InputGamePad::setAvailable(bool available) {
    available_ = available;
    // Unplugging sets no wentUp_ edge, and edges already set stay until beginFrame().
    if (!available) {
        // An unplugged pad reads as one at rest; releases do not count as presses of anything.
        held_.fill(false);
        axesLeft_ = {};
        axesRight_ = {};
        triggerLeft_ = 0.0f;
        triggerRight_ = 0.0f;
    }
}

void InputGamePad::setButton(int button, bool pressed) {
    if (!available_ || !isGamePadButton(button) || held_[button] == pressed) {
        return;
    }
    held_[button] = pressed;
    (pressed ? wentDown_ : wentUp_)[button] = true;
}

void InputGamePad::setAxes(vec2 left, vec2 right, float triggerLeft, float triggerRight) {
    if (!available_) {
        return;
    }
    axesLeft_ = left;
    axesRight_ = right;
    triggerLeft_ = triggerLeft;
    triggerRight_ = triggerRight;
}

}  // namespace engine
