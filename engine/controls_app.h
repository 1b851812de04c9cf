#pragma once

#include "engine/control_states.h"
#include "engine/key_codes.h"

namespace engine {

// The application's control states (0 FORWARD ... 31 AUX_F) and their key bindings. Every
// player's Controls reads this one table. States 0 to 7 start bound to W, S, A, D and the arrow
// keys; the others start unbound.
class ControlsApp : public KeyCodes {
  public:
    // Adds `key` to the keys of `state`; one key may drive several states.
    static void setStateKey(int state, int key);
    static void removeStateKey(int state, int key);
    static void clearStateKeys(int state);
    static bool isStateKey(int state, int key);

    static int getState(int state);
    static int clearState(int state);

    // While disabled (a GUI holds the keyboard) no key sets a state.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Mouse movement of this frame in pixels; a GUI holding the keyboard zeroes it.
    static void setMouseDX(float dx);
    static void setMouseDY(float dy);
    static float getMouseDX();
    static float getMouseDY();

    // Same setting as Input's mouse handle.
    static void setMouseHandle(MOUSE_HANDLE handle);
    static MOUSE_HANDLE getMouseHandle();

  private:
    friend class InputFeed;

    static ControlStates& states();
    static void addMouseDelta(float dx, float dy);
    static void beginFrame();
};

}  // namespace engine
