#pragma once

#include "engine/controls.h"
#include "engine/input_game_pad.h"
#include "engine/vec2.h"

// What the devices held in one frame of a match, as the input command reads it.
struct InputSnapshot {
    // Keys read directly.
    bool keyW = false;
    bool keyA = false;
    bool keyS = false;
    bool keyD = false;

    // Control states (held).
    bool jump = false;
    bool action1 = false;
    bool action2 = false;
    bool action3 = false;
    bool action4 = false;
    bool actionD = false;
    bool actionE = false;

    // The game's share of the left mouse button (not while the GUI wants the mouse).
    bool mouseDown = false;

    // Gamepad 0; every value stays at rest when none is held. Stick y grows downwards.
    bool hasGamePad = false;
    engine::vec2 leftStick;
    engine::vec2 rightStick;
    float triggerLeft = 0.0f;
    float triggerRight = 0.0f;
    bool buttonA = false;
    bool buttonB = false;
    bool buttonX = false;
    bool buttonY = false;
    bool shoulderLeft = false;
    bool shoulderRight = false;

    // The local player's entity is known and alive.
    bool playerAlive = false;
    // The server's aim or facing of the local character, in degrees.
    int lastAim = 0;

    // The keyboard, the control states and gamepad 0 (when held) as they are this frame.
    static InputSnapshot read(const engine::ControlsPtr& controls, const engine::InputGamePadPtr& gamePad,
                              bool mouseDown, bool playerAlive, int lastAim);
};
