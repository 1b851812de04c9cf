/*
 * Holds the application's table of control states and the frame's mouse movement, both as
 * function-local statics built on first use. The key and state calls pass straight to the table,
 * which does the range checks. beginFrame() must come before the frame's input is delivered, since
 * it zeroes the movement that addMouseDelta() then sums.
 */
#include "engine/controls_app.h"

#include "engine/controls.h"
#include "engine/input.h"
#include "engine/main_thread.h"

namespace engine {
namespace {

struct MouseDelta {
    float dx = 0.0f;
    float dy = 0.0f;
};

MouseDelta& mouseDelta() {
    static MouseDelta delta;
    return delta;
}

// These bindings are in place before the table is first handed out, so a later setStateKey() adds
// to them: giving FORWARD a second key leaves W working.
ControlStates makeDefaultStates() {
    ControlStates states;
    states.bind(Controls::STATE_FORWARD, KeyCodes::KEY_W);
    states.bind(Controls::STATE_BACKWARD, KeyCodes::KEY_S);
    states.bind(Controls::STATE_MOVE_LEFT, KeyCodes::KEY_A);
    states.bind(Controls::STATE_MOVE_RIGHT, KeyCodes::KEY_D);
    states.bind(Controls::STATE_TURN_UP, KeyCodes::KEY_UP);
    states.bind(Controls::STATE_TURN_DOWN, KeyCodes::KEY_DOWN);
    states.bind(Controls::STATE_TURN_LEFT, KeyCodes::KEY_LEFT);
    states.bind(Controls::STATE_TURN_RIGHT, KeyCodes::KEY_RIGHT);
    return states;
}

}  // namespace

ControlStates& ControlsApp::states() {
    static ControlStates states = makeDefaultStates();
    return states;
}

void ControlsApp::setStateKey(int state, int key) {
    states().bind(state, key);
}

void ControlsApp::removeStateKey(int state, int key) {
    states().unbind(state, key);
}

void ControlsApp::clearStateKeys(int state) {
    states().unbindAll(state);
}

bool ControlsApp::isStateKey(int state, int key) {
    return states().isBound(state, key);
}

int ControlsApp::getState(int state) {
    // The table has no lock, so reading and clearing states are kept to the main thread.
    ENGINE_ASSERT_MAIN_THREAD();
    return states().get(state);
}

int ControlsApp::clearState(int state) {
    ENGINE_ASSERT_MAIN_THREAD();
    return states().clear(state);
}

void ControlsApp::setEnabled(bool enabled) {
    states().setEnabled(enabled);
}

bool ControlsApp::isEnabled() {
    return states().isEnabled();
}

void ControlsApp::setMouseDX(float dx) {
    mouseDelta().dx = dx;
}

void ControlsApp::setMouseDY(float dy) {
    mouseDelta().dy = dy;
}

float ControlsApp::getMouseDX() {
    return mouseDelta().dx;
}

float ControlsApp::getMouseDY() {
    return mouseDelta().dy;
}

void ControlsApp::setMouseHandle(MOUSE_HANDLE handle) {
    // Nothing is stored here: Input holds the setting, so the two classes cannot disagree.
    Input::setMouseHandle(handle);
}

ControlsApp::MOUSE_HANDLE ControlsApp::getMouseHandle() {
    return Input::getMouseHandle();
}

void ControlsApp::addMouseDelta(float dx, float dy) {
    // Adds where the setters overwrite: movements of 3 and -1 pixels in one frame leave dx at 2.
    mouseDelta().dx += dx;
    mouseDelta().dy += dy;
}

void ControlsApp::beginFrame() {
    mouseDelta() = {};
    states().beginFrame();
}

}  // namespace engine
