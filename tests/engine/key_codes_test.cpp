/*
 * Pins the numeric values of the input codes, since code outside Input uses them as plain numbers
 * and renumbering an enum would break it without a compile error. Two tables pair codes with the
 * numbers they must have, and a last test covers the borders of the range checks.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/input.h"

namespace {

using engine::Input;

// Plain ints let enumerators of different enum types share one table.
struct NamedCode {
    int code;
    int expected;
};

// Every code the client and its GUI back end rely on by number.
TEST(KeyCodesTest, KeysHaveTheCodesTheClientUses) {
    // A sample and not the whole enum: codes left out of the table can change without failing
    // here. The KEY_ANY_ codes come after the physical keys listed.
    const NamedCode keys[] = {
        {Input::KEY_ESC, 1},         {Input::KEY_DIGIT_1, 18},
        {Input::KEY_DIGIT_2, 19},    {Input::KEY_DIGIT_3, 20},
        {Input::KEY_BACKSPACE, 30},  {Input::KEY_TAB, 31},
        {Input::KEY_Q, 32},          {Input::KEY_W, 33},
        {Input::KEY_E, 34},          {Input::KEY_Y, 37},
        {Input::KEY_I, 39},          {Input::KEY_O, 40},
        {Input::KEY_ENTER, 44},      {Input::KEY_A, 46},
        {Input::KEY_S, 47},          {Input::KEY_D, 48},
        {Input::KEY_LEFT_SHIFT, 58}, {Input::KEY_Z, 60},
        {Input::KEY_X, 61},          {Input::KEY_C, 62},
        {Input::KEY_V, 63},          {Input::KEY_LEFT_CTRL, 71},
        {Input::KEY_SPACE, 74},      {Input::KEY_INSERT, 79},
        {Input::KEY_DELETE, 80},     {Input::KEY_HOME, 81},
        {Input::KEY_END, 82},        {Input::KEY_PGUP, 83},
        {Input::KEY_PGDOWN, 84},     {Input::KEY_UP, 85},
        {Input::KEY_LEFT, 86},       {Input::KEY_DOWN, 87},
        {Input::KEY_RIGHT, 88},      {Input::KEY_NUMPAD_ENTER, 103},
        {Input::KEY_ANY_SHIFT, 106}, {Input::KEY_ANY_CTRL, 107},
        {Input::KEY_ANY_ALT, 108},   {Input::KEY_ANY_CMD, 109},
    };
    for (const auto& key : keys) {
        EXPECT_EQ(key.code, key.expected);
    }
    // A GUI indexes its 512-entry key array with them.
    EXPECT_LE(Input::NUM_KEYS, 512);
}

TEST(KeyCodesTest, ButtonsAndModesHaveTheirNumbers) {
    // Mouse buttons start at 1, while handle modes and pad buttons start at 0, so zero is a real
    // value for the latter two. Pad codes 10 and 11 are not checked here.
    const NamedCode codes[] = {
        {Input::MOUSE_BUTTON_LEFT, 1},
        {Input::MOUSE_BUTTON_MIDDLE, 2},
        {Input::MOUSE_BUTTON_RIGHT, 3},
        {Input::MOUSE_HANDLE_GRAB, 0},
        {Input::MOUSE_HANDLE_SOFT, 1},
        {Input::MOUSE_HANDLE_USER, 2},
        {Input::GAMEPAD_BUTTON_A, 0},
        {Input::GAMEPAD_BUTTON_B, 1},
        {Input::GAMEPAD_BUTTON_X, 2},
        {Input::GAMEPAD_BUTTON_Y, 3},
        {Input::GAMEPAD_BUTTON_BACK, 4},
        {Input::GAMEPAD_BUTTON_START, 5},
        {Input::GAMEPAD_BUTTON_DPAD_UP, 6},
        {Input::GAMEPAD_BUTTON_DPAD_DOWN, 7},
        {Input::GAMEPAD_BUTTON_DPAD_LEFT, 8},
        {Input::GAMEPAD_BUTTON_DPAD_RIGHT, 9},
        {Input::GAMEPAD_BUTTON_SHOULDER_LEFT, 12},
        {Input::GAMEPAD_BUTTON_SHOULDER_RIGHT, 13},
    };
    for (const auto& code : codes) {
        EXPECT_EQ(code.code, code.expected);
    }
}

TEST(KeyCodesTest, RangeChecksRejectWhatIsNoDeviceCode) {
    EXPECT_FALSE(Input::isKey(0));
    // KEY_ANY_CMD passes as a key for queries, although no device sends such a code.
    EXPECT_TRUE(Input::isKey(Input::KEY_ANY_CMD));
    // The count itself is one past the last valid code.
    EXPECT_FALSE(Input::isKey(Input::NUM_KEYS));
    EXPECT_FALSE(Input::isKey(-1));
    EXPECT_FALSE(Input::isMouseButton(Input::MOUSE_BUTTON_UNKNOWN));
    EXPECT_FALSE(Input::isGamePadButton(Input::NUM_GAMEPAD_BUTTONS));
}

}  // namespace
