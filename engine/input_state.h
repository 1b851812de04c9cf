#pragma once

#include <array>
#include <string>

#include "engine/event.h"
#include "engine/image.h"
#include "engine/input_game_pad.h"
#include "engine/ivec2.h"
#include "engine/key_codes.h"

namespace engine {

class InputDevice;

// Keys, buttons, mouse and gamepads as the backend last reported them. InputFeed writes it,
// Input reads it; both run on the main thread.
struct InputState : KeyCodes {
    static constexpr int kMaxGamePads = 4;

    // Pressed-this-frame edges count a press even when the key came up again in the same frame.
    template <size_t N>
    struct Buttons {
        std::array<bool, N> held{};
        std::array<bool, N> wentDown{};
        std::array<bool, N> wentUp{};
    };

    static InputState& get();

    Buttons<NUM_KEYS> keys;
    Buttons<NUM_MOUSE_BUTTONS> mouseButtons;
    ivec2 mousePosition;  // desktop coordinates
    ivec2 clientOrigin;   // desktop position of the window's client area
    int wheel = 0;
    int wheelHorizontal = 0;
    MOUSE_HANDLE mouseHandle = MOUSE_HANDLE_USER;
    std::string clipboard;
    InputDevice* device = nullptr;
    // The custom cursor last set, kept whether or not a device shows it.
    Ptr<Image> cursorImage;
    ivec2 cursorHotSpot;
    std::array<InputGamePadPtr, kMaxGamePads> gamePads;

    Event<KEY> keyDownEvent;
    Event<KEY> keyUpEvent;
    Event<MOUSE_BUTTON> mouseDownEvent;
    Event<MOUSE_BUTTON> mouseUpEvent;
    Event<unsigned int> textPressEvent;

  private:
    InputState();
};

}  // namespace engine
