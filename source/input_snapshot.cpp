/*
 * Copies the state of the keyboard, the controls and the gamepad into one plain struct, so that
 * the command can be worked out later without touching a device. The mouse state, whether the
 * player is alive, and the last aim are handed in by the caller and passed through.
 */
#include "input_snapshot.h"

#include "control_bindings.h"
#include "engine/input.h"

InputSnapshot InputSnapshot::read(const engine::ControlsPtr& controls, const engine::InputGamePadPtr& gamePad,
                                  bool mouseDown, bool playerAlive, int lastAim) {
    using engine::Input;
    InputSnapshot input;
    input.keyW = Input::isKeyPressed(Input::KEY_W);
    input.keyA = Input::isKeyPressed(Input::KEY_A);
    input.keyS = Input::isKeyPressed(Input::KEY_S);
    input.keyD = Input::isKeyPressed(Input::KEY_D);

    // Without controls each action reads as not held; any state other than zero counts as held.
    const auto held = [&](int state) { return controls && controls->getState(state) != 0; };
    input.jump = held(ControlBindings::kJump);
    input.action1 = held(ControlBindings::kAction1);
    input.action2 = held(ControlBindings::kAction2);
    input.action3 = held(ControlBindings::kAction3);
    input.action4 = held(ControlBindings::kAction4);
    input.actionD = held(ControlBindings::kActionD);
    input.actionE = held(ControlBindings::kActionE);
    input.mouseDown = mouseDown;

    // With no gamepad the defaults stay: sticks and triggers at rest, buttons up, and hasGamePad
    // false.
    if (gamePad) {
        input.hasGamePad = true;
        input.leftStick = gamePad->getAxesLeft();
        input.rightStick = gamePad->getAxesRight();
        input.triggerLeft = gamePad->getTriggerLeft();
        input.triggerRight = gamePad->getTriggerRight();
        input.buttonA = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_A);
        input.buttonB = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_B);
        input.buttonX = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_X);
        input.buttonY = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_Y);
        input.shoulderLeft = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_SHOULDER_LEFT);
        input.shoulderRight = gamePad->isButtonPressed(Input::GAMEPAD_BUTTON_SHOULDER_RIGHT);
    }
    input.playerAlive = playerAlive;
    input.lastAim = lastAim;
    return input;
}
