/*
 * Translates keys, mouse buttons and gamepad buttons between SDL's numbering and the engine's. One
 * list of key pairs serves both directions: it is expanded into an array indexed by scancode for
 * incoming events and searched in reverse for scripted ones. Mouse buttons have a single switch
 * that the reverse lookup tries number by number, so each mapping is written down once. The
 * functions keep no state that changes.
 */
#include "engine/sdl/sdl_key_map.h"

#include <array>
#include <utility>

namespace engine::sdl {

namespace {

using K = KeyCodes;

// To support another key, add its pair here; both directions pick it up. Scancodes name positions
// on a US layout, not letters: the key right of Tab is KEY_Q even on a French keyboard, where it
// types an "a". The order is free as long as no scancode or key appears twice: with a repeated
// scancode the last pair would win in the array, with a repeated key the first would win in the
// reverse search.
constexpr std::pair<SDL_Scancode, K::KEY> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, K::KEY_ESC},
    {SDL_SCANCODE_F1, K::KEY_F1},
    {SDL_SCANCODE_F2, K::KEY_F2},
    {SDL_SCANCODE_F3, K::KEY_F3},
    {SDL_SCANCODE_F4, K::KEY_F4},
    {SDL_SCANCODE_F5, K::KEY_F5},
    {SDL_SCANCODE_F6, K::KEY_F6},
    {SDL_SCANCODE_F7, K::KEY_F7},
    {SDL_SCANCODE_F8, K::KEY_F8},
    {SDL_SCANCODE_F9, K::KEY_F9},
    {SDL_SCANCODE_F10, K::KEY_F10},
    {SDL_SCANCODE_F11, K::KEY_F11},
    {SDL_SCANCODE_F12, K::KEY_F12},
    {SDL_SCANCODE_PRINTSCREEN, K::KEY_PRINTSCREEN},
    {SDL_SCANCODE_SCROLLLOCK, K::KEY_SCROLL_LOCK},
    {SDL_SCANCODE_PAUSE, K::KEY_PAUSE},
    {SDL_SCANCODE_GRAVE, K::KEY_BACK_QUOTE},
    {SDL_SCANCODE_1, K::KEY_DIGIT_1},
    {SDL_SCANCODE_2, K::KEY_DIGIT_2},
    {SDL_SCANCODE_3, K::KEY_DIGIT_3},
    {SDL_SCANCODE_4, K::KEY_DIGIT_4},
    {SDL_SCANCODE_5, K::KEY_DIGIT_5},
    {SDL_SCANCODE_6, K::KEY_DIGIT_6},
    {SDL_SCANCODE_7, K::KEY_DIGIT_7},
    {SDL_SCANCODE_8, K::KEY_DIGIT_8},
    {SDL_SCANCODE_9, K::KEY_DIGIT_9},
    {SDL_SCANCODE_0, K::KEY_DIGIT_0},
    {SDL_SCANCODE_MINUS, K::KEY_MINUS},
    {SDL_SCANCODE_EQUALS, K::KEY_EQUALS},
    {SDL_SCANCODE_BACKSPACE, K::KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, K::KEY_TAB},
    {SDL_SCANCODE_Q, K::KEY_Q},
    {SDL_SCANCODE_W, K::KEY_W},
    {SDL_SCANCODE_E, K::KEY_E},
    {SDL_SCANCODE_R, K::KEY_R},
    {SDL_SCANCODE_T, K::KEY_T},
    {SDL_SCANCODE_Y, K::KEY_Y},
    {SDL_SCANCODE_U, K::KEY_U},
    {SDL_SCANCODE_I, K::KEY_I},
    {SDL_SCANCODE_O, K::KEY_O},
    {SDL_SCANCODE_P, K::KEY_P},
    {SDL_SCANCODE_LEFTBRACKET, K::KEY_LEFT_BRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, K::KEY_RIGHT_BRACKET},
    {SDL_SCANCODE_RETURN, K::KEY_ENTER},
    {SDL_SCANCODE_CAPSLOCK, K::KEY_CAPS_LOCK},
    {SDL_SCANCODE_A, K::KEY_A},
    {SDL_SCANCODE_S, K::KEY_S},
    {SDL_SCANCODE_D, K::KEY_D},
    {SDL_SCANCODE_F, K::KEY_F},
    {SDL_SCANCODE_G, K::KEY_G},
    {SDL_SCANCODE_H, K::KEY_H},
    {SDL_SCANCODE_J, K::KEY_J},
    {SDL_SCANCODE_K, K::KEY_K},
    {SDL_SCANCODE_L, K::KEY_L},
    {SDL_SCANCODE_SEMICOLON, K::KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, K::KEY_QUOTE},
    {SDL_SCANCODE_BACKSLASH, K::KEY_BACK_SLASH},
    {SDL_SCANCODE_LSHIFT, K::KEY_LEFT_SHIFT},
    {SDL_SCANCODE_NONUSBACKSLASH, K::KEY_LESS},
    {SDL_SCANCODE_Z, K::KEY_Z},
    {SDL_SCANCODE_X, K::KEY_X},
    {SDL_SCANCODE_C, K::KEY_C},
    {SDL_SCANCODE_V, K::KEY_V},
    {SDL_SCANCODE_B, K::KEY_B},
    {SDL_SCANCODE_N, K::KEY_N},
    {SDL_SCANCODE_M, K::KEY_M},
    {SDL_SCANCODE_COMMA, K::KEY_COMMA},
    {SDL_SCANCODE_PERIOD, K::KEY_DOT},
    {SDL_SCANCODE_SLASH, K::KEY_SLASH},
    {SDL_SCANCODE_RSHIFT, K::KEY_RIGHT_SHIFT},
    {SDL_SCANCODE_LCTRL, K::KEY_LEFT_CTRL},
    {SDL_SCANCODE_LGUI, K::KEY_LEFT_CMD},
    {SDL_SCANCODE_LALT, K::KEY_LEFT_ALT},
    {SDL_SCANCODE_SPACE, K::KEY_SPACE},
    {SDL_SCANCODE_RALT, K::KEY_RIGHT_ALT},
    {SDL_SCANCODE_RGUI, K::KEY_RIGHT_CMD},
    {SDL_SCANCODE_APPLICATION, K::KEY_MENU},
    {SDL_SCANCODE_RCTRL, K::KEY_RIGHT_CTRL},
    {SDL_SCANCODE_INSERT, K::KEY_INSERT},
    {SDL_SCANCODE_DELETE, K::KEY_DELETE},
    {SDL_SCANCODE_HOME, K::KEY_HOME},
    {SDL_SCANCODE_END, K::KEY_END},
    {SDL_SCANCODE_PAGEUP, K::KEY_PGUP},
    {SDL_SCANCODE_PAGEDOWN, K::KEY_PGDOWN},
    {SDL_SCANCODE_UP, K::KEY_UP},
    {SDL_SCANCODE_LEFT, K::KEY_LEFT},
    {SDL_SCANCODE_DOWN, K::KEY_DOWN},
    {SDL_SCANCODE_RIGHT, K::KEY_RIGHT},
    {SDL_SCANCODE_NUMLOCKCLEAR, K::KEY_NUM_LOCK},
    {SDL_SCANCODE_KP_DIVIDE, K::KEY_NUMPAD_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, K::KEY_NUMPAD_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, K::KEY_NUMPAD_MINUS},
    {SDL_SCANCODE_KP_7, K::KEY_NUMPAD_DIGIT_7},
    {SDL_SCANCODE_KP_8, K::KEY_NUMPAD_DIGIT_8},
    {SDL_SCANCODE_KP_9, K::KEY_NUMPAD_DIGIT_9},
    {SDL_SCANCODE_KP_PLUS, K::KEY_NUMPAD_PLUS},
    {SDL_SCANCODE_KP_4, K::KEY_NUMPAD_DIGIT_4},
    {SDL_SCANCODE_KP_5, K::KEY_NUMPAD_DIGIT_5},
    {SDL_SCANCODE_KP_6, K::KEY_NUMPAD_DIGIT_6},
    {SDL_SCANCODE_KP_1, K::KEY_NUMPAD_DIGIT_1},
    {SDL_SCANCODE_KP_2, K::KEY_NUMPAD_DIGIT_2},
    {SDL_SCANCODE_KP_3, K::KEY_NUMPAD_DIGIT_3},
    {SDL_SCANCODE_KP_ENTER, K::KEY_NUMPAD_ENTER},
    {SDL_SCANCODE_KP_0, K::KEY_NUMPAD_DIGIT_0},
    {SDL_SCANCODE_KP_PERIOD, K::KEY_NUMPAD_DOT},
};

// Indexed by scancode; built once, so each key event is one array read.
constexpr std::array<K::KEY, SDL_NUM_SCANCODES> buildKeyTable() {
    // The braces zero the whole array, so a scancode missing from the list reads as the key code
    // with value 0.
    std::array<K::KEY, SDL_NUM_SCANCODES> table{};
    for (const auto& [scancode, key] : kKeys) {
        table[scancode] = key;
    }
    return table;
}

// Computed by the compiler, so nothing has to be initialised before the first event.
constexpr auto kKeyTable = buildKeyTable();

// Indexed by the engine's gamepad button value, so the order must follow that enum. Entries left
// out at the end would become 0, which is SDL_CONTROLLER_BUTTON_A, and such a button would react
// to A.
constexpr SDL_GameControllerButton kControllerButtons[K::NUM_GAMEPAD_BUTTONS] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
};

}  // namespace

KeyCodes::KEY engineKey(SDL_Scancode scancode) {
    // The array has exactly SDL_NUM_SCANCODES entries, so that number itself is already out of
    // range.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return K::KEY_UNKNOWN;
    }
    return kKeyTable[scancode];
}

// Walks the list instead of keeping a second array. For a listed key, engineKey() of the result
// gives the same key back.
SDL_Scancode sdlScancode(int key) {
    for (const auto& [scancode, engine] : kKeys) {
        if (engine == key) {
            return scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

Uint8 sdlMouseButton(int button) {
    // Tries SDL's buttons 1 to 5 through engineMouseButton(). For the right button, 1 and 2 give
    // left and middle and 3 matches, so 3 is returned.
    for (Uint8 sdlButton = SDL_BUTTON_LEFT; sdlButton <= SDL_BUTTON_X2; ++sdlButton) {
        if (engineMouseButton(sdlButton) == button) {
            return sdlButton;
        }
    }
    return 0;
}

// SDL counts the middle button as 2 and the right one as 3. Numbers above 5 become
// MOUSE_BUTTON_UNKNOWN, and the pump still passes that on to the feed.
KeyCodes::MOUSE_BUTTON engineMouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return K::MOUSE_BUTTON_LEFT;
        case SDL_BUTTON_MIDDLE:
            return K::MOUSE_BUTTON_MIDDLE;
        case SDL_BUTTON_RIGHT:
            return K::MOUSE_BUTTON_RIGHT;
        case SDL_BUTTON_X1:
            return K::MOUSE_BUTTON_AUX_0;
        case SDL_BUTTON_X2:
            return K::MOUSE_BUTTON_AUX_1;
        default:
            return K::MOUSE_BUTTON_UNKNOWN;
    }
}

SDL_GameControllerButton controllerButton(KeyCodes::GAMEPAD_BUTTON button) {
    if (!KeyCodes::isGamePadButton(button)) {
        // This value is -1, which never equals the unsigned byte in a controller event, so such a
        // button is never reported as pressed.
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
    return kControllerButtons[button];
}

}  // namespace engine::sdl
