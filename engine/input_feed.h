#pragma once

#include <string_view>

#include "engine/ivec2.h"
#include "engine/key_codes.h"
#include "engine/vec2.h"

namespace engine {

class InputDevice;

// The backend's side of input: the SDL event pump and the headless test driver report device
// events here. beginFrame() opens a frame; the events that follow belong to it. Key events
// also drive the control states of ControlsApp.
class InputFeed : public KeyCodes {
  public:
    // Clears this frame's edges, wheel steps and mouse deltas.
    static void beginFrame();
    // Everything released, no gamepad, in-memory clipboard; the device stays.
    static void reset();

    // Null: no operating system behind the input (headless).
    static void setDevice(InputDevice* device);
    static void setClientOrigin(ivec2 desktopPosition);

    // `repeat` marks the operating system's auto-repeat of a held key, which only GUIs want.
    static void keyDown(int key, bool repeat = false);
    static void keyUp(int key);
    static void mouseButtonDown(int button);
    static void mouseButtonUp(int button);
    static void mouseMoved(ivec2 desktopPosition);
    static void mouseWheel(int vertical, int horizontal);
    static void textInput(unsigned int codePoint);
    // UTF-8 text as the system delivers it; a broken sequence becomes U+FFFD.
    static void textInputUtf8(std::string_view text);

    static void gamePadConnected(int slot, bool connected);
    static void gamePadButton(int slot, int button, bool pressed);
    // Values as devices report them: sticks in [-1, 1] with y growing downwards, triggers in
    // [0, 1]. Out-of-range and NaN values are clamped to the range and to 0.
    static void gamePadAxes(int slot, vec2 leftStick, vec2 rightStick, float triggerLeft, float triggerRight);
};

}  // namespace engine
