/*
 * Answers input queries from the shared InputState and passes changes on to its device when there
 * is one. Setters store the value in the state as well, so the getters also work without a device.
 * The events are returned by reference from the same state, so all callers connect to the same
 * ones.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/input_device.h"
#include "engine/input_state.h"
#include "engine/main_thread.h"

namespace engine {
namespace {

InputState& state() {
    return InputState::get();
}

bool eitherHeld(KeyCodes::KEY left, KeyCodes::KEY right) {
    return state().keys.held[left] || state().keys.held[right];
}

}  // namespace

// The KEY_ANY_ values stand for a left and right pair and are resolved here; other keys must pass
// isKey() before they index the array.
bool Input::isKeyPressed(KEY key) {
    switch (key) {
        case KEY_ANY_SHIFT:
            return eitherHeld(KEY_LEFT_SHIFT, KEY_RIGHT_SHIFT);
        case KEY_ANY_CTRL:
            return eitherHeld(KEY_LEFT_CTRL, KEY_RIGHT_CTRL);
        case KEY_ANY_ALT:
            return eitherHeld(KEY_LEFT_ALT, KEY_RIGHT_ALT);
        case KEY_ANY_CMD:
            return eitherHeld(KEY_LEFT_CMD, KEY_RIGHT_CMD);
        default:
            return isKey(key) && state().keys.held[key];
    }
}

bool Input::isKeyDown(KEY key) {
    return isKey(key) && state().keys.wentDown[key];
}

bool Input::isKeyUp(KEY key) {
    return isKey(key) && state().keys.wentUp[key];
}

bool Input::isMouseButtonPressed(MOUSE_BUTTON button) {
    return isMouseButton(button) && state().mouseButtons.held[button];
}

bool Input::isMouseButtonDown(MOUSE_BUTTON button) {
    return isMouseButton(button) && state().mouseButtons.wentDown[button];
}

bool Input::isMouseButtonUp(MOUSE_BUTTON button) {
    return isMouseButton(button) && state().mouseButtons.wentUp[button];
}

ivec2 Input::getMousePosition() {
    return state().mousePosition;
}

void Input::setMousePosition(const ivec2& desktopPosition) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Stored at once, so getMousePosition() returns the new position without waiting for the
    // device to report it.
    state().mousePosition = desktopPosition;
    if (state().device != nullptr) {
        state().device->warpMouse(desktopPosition);
    }
}

int Input::getMouseWheel() {
    return state().wheel;
}

int Input::getMouseWheelHorizontal() {
    return state().wheelHorizontal;
}

Input::MOUSE_HANDLE Input::getMouseHandle() {
    return state().mouseHandle;
}

void Input::setMouseHandle(MOUSE_HANDLE handle) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (handle != MOUSE_HANDLE_GRAB && handle != MOUSE_HANDLE_SOFT && handle != MOUSE_HANDLE_USER) {
        return;
    }
    // The device only knows grabbed or not, so it is told only when that changes: going from GRAB
    // to SOFT releases the mouse, while SOFT to USER makes no call.
    const bool wasGrab = isMouseGrab();
    state().mouseHandle = handle;
    if (state().device != nullptr && wasGrab != isMouseGrab()) {
        state().device->setMouseGrab(isMouseGrab());
    }
}

bool Input::isMouseGrab() {
    return state().mouseHandle == MOUSE_HANDLE_GRAB;
}

const char* Input::getClipboard() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (state().device != nullptr) {
        // Refreshed from the device on each call. Without a device the text last set is returned.
        state().clipboard = state().device->getClipboard();
    }
    // Points into the shared string, so a caller must copy the text if it needs it after the next
    // clipboard call.
    return state().clipboard.c_str();
}

void Input::setClipboard(const char* text) {
    ENGINE_ASSERT_MAIN_THREAD();
    // A null text clears the clipboard, since a std::string cannot be assigned from null.
    state().clipboard = text != nullptr ? text : "";
    if (state().device != nullptr) {
        state().device->setClipboard(state().clipboard);
    }
}

void Input::setMouseCursorCustom(const Ptr<Image>& image, int hotSpotX, int hotSpotY) {
    state().cursorImage = image;
    state().cursorHotSpot = {hotSpotX, hotSpotY};
    if (state().device != nullptr) {
        state().device->setCursor(image, {hotSpotX, hotSpotY});
    }
}

const Ptr<Image>& Input::getMouseCursorCustom() {
    return state().cursorImage;
}

ivec2 Input::getMouseCursorHotSpot() {
    return state().cursorHotSpot;
}

int Input::getNumGamePads() {
    const auto& pads = state().gamePads;
    // Counts available pads only, while getGamePad() takes a slot number. If only slot 2 is
    // available, the count is 1 but the pad is still number 2, so loops should run over the slots
    // and test isAvailable().
    return static_cast<int>(std::count_if(pads.begin(), pads.end(),
                                          [](const InputGamePadPtr& pad) { return pad->isAvailable(); }));
}

InputGamePadPtr Input::getGamePad(int number) {
    if (number < 0 || number >= InputState::kMaxGamePads) {
        return {};
    }
    return state().gamePads[number];
}

Event<Input::KEY>& Input::getEventKeyDown() {
    return state().keyDownEvent;
}

Event<Input::KEY>& Input::getEventKeyUp() {
    return state().keyUpEvent;
}

Event<Input::MOUSE_BUTTON>& Input::getEventMouseDown() {
    return state().mouseDownEvent;
}

Event<Input::MOUSE_BUTTON>& Input::getEventMouseUp() {
    return state().mouseUpEvent;
}

Event<unsigned int>& Input::getEventTextPress() {
    return state().textPressEvent;
}

}  // namespace engine
