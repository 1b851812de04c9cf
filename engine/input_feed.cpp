/*
 * Turns device reports into the shared InputState and passes changes on. beginFrame() drops the
 * last frame's edges and wheel steps; after it, a key or mouse button report is checked against
 * the known codes and filtered by change(), so that only a real press or release updates the
 * control states or the Gui's button mask and then runs its event. Gamepad reports go to the pad
 * in their slot and raise no event here.
 */
#include "engine/input_feed.h"

#include <algorithm>
#include <cmath>

#include "engine/controls_app.h"
#include "engine/gui.h"
#include "engine/input_state.h"
#include "engine/main_thread.h"
#include "engine/sdl/utf8_decoder.h"

namespace engine {
namespace {

InputState& state() {
    return InputState::get();
}

template <size_t N>
void clearEdges(InputState::Buttons<N>& buttons) {
    // The held flags stay, so a key kept down still reads as pressed in the next frame but has no
    // new edge.
    buttons.wentDown.fill(false);
    buttons.wentUp.fill(false);
}

// A NaN from a broken driver reads as rest.
float clamped(float value, float low, float high) {
    return std::isnan(value) ? 0.0f : std::clamp(value, low, high);
}

vec2 stickFromDevice(vec2 raw) {
    // Devices count y downwards and the pads upwards: a stick pushed forward arrives as (0, -1)
    // and is stored as (0, 1).
    return {clamped(raw.x, -1.0f, 1.0f), -clamped(raw.y, -1.0f, 1.0f)};
}

// A press or release of a known code; false when it changes nothing (a second press).
template <size_t N>
bool change(InputState::Buttons<N>& buttons, int code, bool pressed) {
    if (buttons.held[code] == pressed) {
        return false;
    }
    // The opposite edge is left alone, so a tap within one frame ends with both edges true and
    // held false.
    buttons.held[code] = pressed;
    (pressed ? buttons.wentDown : buttons.wentUp)[code] = true;
    return true;
}

int guiButtonBit(int button) {
    return 1 << button;
}

InputGamePad* gamePad(int slot) {
    if (slot < 0 || slot >= InputState::kMaxGamePads) {
        return nullptr;
    }
    return state().gamePads[slot].get();
}

}  // namespace

void InputFeed::beginFrame() {
    ENGINE_ASSERT_MAIN_THREAD();
    clearEdges(state().keys);
    clearEdges(state().mouseButtons);
    state().wheel = 0;
    state().wheelHorizontal = 0;
    for (auto& pad : state().gamePads) {
        pad->beginFrame();
    }
    // The mask is rebuilt from the held buttons, so the Gui agrees with InputState as the frame
    // opens. Button 1 held alone gives 2.
    int held = 0;
    for (int button = 1; button < NUM_MOUSE_BUTTONS; ++button) {
        if (state().mouseButtons.held[button]) {
            held |= guiButtonBit(button);
        }
    }
    Gui::getCurrent()->setMouseButtons(held);
    ControlsApp::beginFrame();
}

void InputFeed::reset() {
    state().keys = {};
    state().mouseButtons = {};
    state().mousePosition = {};
    state().clientOrigin = {};
    state().wheel = 0;
    state().wheelHorizontal = 0;
    state().mouseHandle = MOUSE_HANDLE_USER;
    state().clipboard.clear();
    for (auto& pad : state().gamePads) {
        pad->setAvailable(false);
        // setAvailable() clears what is held but not the edges, so beginFrame() has to drop those.
        pad->beginFrame();
    }
    Gui::getCurrent()->setMouseButtons(0);
    ControlsApp::states().releaseAll();
    ControlsApp::setEnabled(true);
    ControlsApp::beginFrame();
}

void InputFeed::setDevice(InputDevice* device) {
    state().device = device;
}

void InputFeed::setClientOrigin(ivec2 desktopPosition) {
    state().clientOrigin = desktopPosition;
}

void InputFeed::keyDown(int key, bool repeat) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Codes from KEY_ANY_SHIFT up are for reading several keys at once, so they are not accepted
    // as a device key.
    if (!isKey(key) || key >= KEY_ANY_SHIFT) {
        return;
    }
    // A GUI repeats held keys on its own events; the edges and control states ignore it.
    if (repeat && state().keys.held[key]) {
        // A repeat for a key that is not held here, as after reset(), goes to change() instead and
        // counts as a first press.
        state().keyDownEvent.run(static_cast<KEY>(key));
    } else if (change(state().keys, key, true)) {
        ControlsApp::states().keyPressed(key);
        state().keyDownEvent.run(static_cast<KEY>(key));
    }
}

void InputFeed::keyUp(int key) {
    // A release without a press before it stops at change() and reaches neither the control states
    // nor the event.
    if (isKey(key) && change(state().keys, key, false)) {
        ControlsApp::states().keyReleased(key);
        state().keyUpEvent.run(static_cast<KEY>(key));
    }
}

void InputFeed::mouseButtonDown(int button) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (isMouseButton(button) && change(state().mouseButtons, button, true)) {
        const GuiPtr& gui = Gui::getCurrent();
        // The mask is updated before the event runs, so a handler that asks the Gui finds this
        // button down.
        gui->setMouseButtons(gui->getMouseButtons() | guiButtonBit(button));
        state().mouseDownEvent.run(static_cast<MOUSE_BUTTON>(button));
    }
}

void InputFeed::mouseButtonUp(int button) {
    if (isMouseButton(button) && change(state().mouseButtons, button, false)) {
        const GuiPtr& gui = Gui::getCurrent();
        gui->setMouseButtons(gui->getMouseButtons() & ~guiButtonBit(button));
        state().mouseUpEvent.run(static_cast<MOUSE_BUTTON>(button));
    }
}

void InputFeed::mouseMoved(ivec2 desktopPosition) {
    // Taken before the stored position is overwritten: a move from (100, 50) to (103, 48) adds (3,
    // -2).
    const ivec2 delta = desktopPosition - state().mousePosition;
    state().mousePosition = desktopPosition;
    ControlsApp::addMouseDelta(static_cast<float>(delta.x), static_cast<float>(delta.y));
}

void InputFeed::mouseWheel(int vertical, int horizontal) {
    state().wheel += vertical;
    state().wheelHorizontal += horizontal;
}

void InputFeed::textInput(unsigned int codePoint) {
    ENGINE_ASSERT_MAIN_THREAD();
    state().textPressEvent.run(codePoint);
}

void InputFeed::textInputUtf8(std::string_view text) {
    for (char32_t codePoint : sdl::decodeUtf8(text)) {
        textInput(static_cast<unsigned int>(codePoint));
    }
}

void InputFeed::gamePadConnected(int slot, bool connected) {
    if (InputGamePad* pad = gamePad(slot)) {
        pad->setAvailable(connected);
    }
}

void InputFeed::gamePadButton(int slot, int button, bool pressed) {
    if (InputGamePad* pad = gamePad(slot)) {
        pad->setButton(button, pressed);
    }
}

void InputFeed::gamePadAxes(int slot, vec2 leftStick, vec2 rightStick, float triggerLeft,
                            float triggerRight) {
    if (InputGamePad* pad = gamePad(slot)) {
        pad->setAxes(stickFromDevice(leftStick), stickFromDevice(rightStick),
                     clamped(triggerLeft, 0.0f, 1.0f), clamped(triggerRight, 0.0f, 1.0f));
    }
}

}  // namespace engine
