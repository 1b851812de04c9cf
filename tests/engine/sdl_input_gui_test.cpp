/*
 * Pushes hand-made SDL events, pumps them and checks what the engine's Input reports for that
 * frame; game pad input comes from a virtual controller, and desktop metrics are compared with
 * what SDL says about the display. One SDL session and one window serve the whole suite, while
 * each test gets its own pads and pump built on that window. The order is push, pump, read: a pump
 * delivers the queued events as one frame, and the next pump ends that frame's edges.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/sdl/sdl_desktop_source.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_game_pads.h"
#include "engine/sdl/sdl_key_map.h"
#include "engine/sdl/sdl_window.h"

namespace {

using engine::Input;

// A real SDL window under the test display; events are pushed into SDL's own queue and go
// through the same pump as a running game.
class SdlInputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window_ = new engine::sdl::SdlWindow();
        ASSERT_TRUE(window_->open("input test", {320, 240})) << window_->error();
    }
    static void TearDownTestSuite() {
        // The window goes first, because SDL_Quit shuts down the video subsystem it belongs to.
        delete window_;
        window_ = nullptr;
        SDL_Quit();
    }

    void SetUp() override {
        // Input state is shared by the whole process, so a key left down by the previous test
        // would still be pressed in this one.
        engine::InputFeed::reset();
        pump_.pump();  // drop what the window system queued on its own
    }

    // The state follows from the type, so the two cannot disagree. Only the scancode is filled in,
    // not the layout-dependent key symbol, so the tests exercise the mapping by physical key.
    void pushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window_->id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        // SDL_PushEvent returns 1 when the event was queued; 0 means a filter dropped it. A failed
        // assertion leaves this helper but not the test that called it.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void pushMouseButton(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window_->id();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static engine::sdl::SdlWindow* window_;
    engine::sdl::SdlGamePads gamePads_;
    // Built from the pads, so it has to be declared after them: members are constructed in order
    // of declaration. Dereferencing window_ here relies on SetUpTestSuite having run.
    engine::sdl::SdlEventPump pump_{*window_, gamePads_};
};

engine::sdl::SdlWindow* SdlInputTest::window_ = nullptr;

TEST_F(SdlInputTest, ScancodesBecomeTheEngineKeyCodesTheClientBindsTo) {
    struct Case {
        SDL_Scancode scancode;
        // A plain number instead of an Input name, so renumbering the enum fails here rather than
        // in the client's key bindings.
        int code;
    };
    // The codes the client's controls and GUI key map use.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 18},      {SDL_SCANCODE_3, 20},
        {SDL_SCANCODE_BACKSPACE, 30}, {SDL_SCANCODE_TAB, 31},    {SDL_SCANCODE_Q, 32},
        {SDL_SCANCODE_W, 33},         {SDL_SCANCODE_E, 34},      {SDL_SCANCODE_Y, 37},
        {SDL_SCANCODE_I, 39},         {SDL_SCANCODE_O, 40},      {SDL_SCANCODE_RETURN, 44},
        {SDL_SCANCODE_A, 46},         {SDL_SCANCODE_S, 47},      {SDL_SCANCODE_D, 48},
        {SDL_SCANCODE_LSHIFT, 58},    {SDL_SCANCODE_Z, 60},      {SDL_SCANCODE_X, 61},
        {SDL_SCANCODE_C, 62},         {SDL_SCANCODE_V, 63},      {SDL_SCANCODE_LCTRL, 71},
        {SDL_SCANCODE_SPACE, 74},     {SDL_SCANCODE_INSERT, 79}, {SDL_SCANCODE_DELETE, 80},
        {SDL_SCANCODE_HOME, 81},      {SDL_SCANCODE_END, 82},    {SDL_SCANCODE_PAGEUP, 83},
        {SDL_SCANCODE_PAGEDOWN, 84},  {SDL_SCANCODE_UP, 85},     {SDL_SCANCODE_LEFT, 86},
        {SDL_SCANCODE_DOWN, 87},      {SDL_SCANCODE_RIGHT, 88},  {SDL_SCANCODE_KP_ENTER, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        pushKey(SDL_KEYDOWN, c.scancode);
        pump_.pump();
        EXPECT_EQ(engine::sdl::engineKey(c.scancode), c.code);
        EXPECT_TRUE(Input::isKeyDown(static_cast<Input::KEY>(c.code)));
        EXPECT_TRUE(Input::isKeyPressed(static_cast<Input::KEY>(c.code)));
        pushKey(SDL_KEYUP, c.scancode);
        pump_.pump();
        EXPECT_FALSE(Input::isKeyPressed(static_cast<Input::KEY>(c.code)));
    }
    EXPECT_EQ(engine::sdl::engineKey(SDL_SCANCODE_AUDIOPLAY), Input::KEY_UNKNOWN);
    EXPECT_EQ(engine::sdl::engineKey(static_cast<SDL_Scancode>(-1)), Input::KEY_UNKNOWN);
}

TEST_F(SdlInputTest, KeyEdgesLastOneFrameAndIgnoreAutoRepeat) {
    int keyDownEvents = 0;
    engine::EventConnections connections;
    // The callback adds 1 for W and 0 for other keys. It captures the counter by reference, and
    // connections is declared after the counter, so it is destroyed first.
    Input::getEventKeyDown().connect(connections,
                                     [&](Input::KEY key) { keyDownEvents += key == Input::KEY_W; });

    pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    pump_.pump();
    EXPECT_TRUE(Input::isKeyDown(Input::KEY_W));
    EXPECT_EQ(keyDownEvents, 1);
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ANY_SHIFT));

    pushKey(SDL_KEYDOWN, SDL_SCANCODE_W, true);
    pump_.pump();
    EXPECT_FALSE(Input::isKeyDown(Input::KEY_W)) << "auto-repeat is no new press";
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_W));

    // The release of W and the press of right shift share one pump, yet each key gets its own
    // result. KEY_ANY_SHIFT is answered from the right shift; no event here carries it as a key.
    pushKey(SDL_KEYUP, SDL_SCANCODE_W);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    pump_.pump();
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_W));
    EXPECT_TRUE(Input::isKeyUp(Input::KEY_W));
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_ANY_SHIFT));

    // Down and up inside one frame still counts as a press of that frame.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    pushKey(SDL_KEYUP, SDL_SCANCODE_D);
    pump_.pump();
    // Reading only the final state would lose this tap: D is already up when the pump ends, and
    // the edge is what tells of it.
    EXPECT_TRUE(Input::isKeyDown(Input::KEY_D));
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_D));
}

TEST_F(SdlInputTest, MouseButtonsWheelMotionAndTextReachTheEngine) {
    unsigned int typed[4] = {};
    int typedCount = 0;
    engine::EventConnections connections;
    Input::getEventTextPress().connect(connections, [&](unsigned int codePoint) {
        if (typedCount < 4) {
            typed[typedCount++] = codePoint;
        }
    });

    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window_->id();
    wheel.wheel.y = 2;
    wheel.wheel.x = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window_->id();
    motion.motion.x = 40;
    motion.motion.y = 30;
    SDL_PushEvent(&motion);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window_->id();
    std::string utf8 = "a\xC3\xA9";  // "a" and e-acute
    std::copy(utf8.begin(), utf8.end(), text.text.text);
    SDL_PushEvent(&text);
    pump_.pump();

    EXPECT_TRUE(Input::isMouseButtonDown(Input::MOUSE_BUTTON_RIGHT));
    EXPECT_TRUE(Input::isMouseButtonPressed(Input::MOUSE_BUTTON_MIDDLE));
    EXPECT_FALSE(Input::isMouseButtonPressed(Input::MOUSE_BUTTON_LEFT));
    EXPECT_EQ(Input::getMouseWheel(), 2);
    EXPECT_EQ(Input::getMouseWheelHorizontal(), -1);
    // SDL gives motion relative to the window, while Input answers in screen coordinates, so the
    // client area's origin is added.
    EXPECT_EQ(Input::getMousePosition(), window_->getClientPosition() + engine::ivec2(40, 30));
    ASSERT_EQ(typedCount, 2);
    EXPECT_EQ(typed[0], U'a');
    // The two bytes C3 A9 decode to one code point: 0x03 shifted left by 6 is 0xC0, plus 0x29
    // gives 0xE9. Three bytes of text thus make two callbacks.
    EXPECT_EQ(typed[1], 0xE9u);

    // A flipped wheel (natural scrolling) still reports "away from the user" as positive.
    wheel.wheel.y = -3;
    wheel.wheel.x = 0;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    pushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    pump_.pump();
    // Flipped turns -3 into 3. The 2 from the earlier frame is gone; a wheel that added up over
    // frames would show 5.
    EXPECT_EQ(Input::getMouseWheel(), 3);
    EXPECT_FALSE(Input::isMouseButtonPressed(Input::MOUSE_BUTTON_RIGHT));
    EXPECT_TRUE(Input::isMouseButtonUp(Input::MOUSE_BUTTON_RIGHT));
}

TEST_F(SdlInputTest, ClosingTheWindowAsksTheLoopToQuit) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window_->id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_FALSE(pump_.quitRequested());
    pump_.pump();
    EXPECT_TRUE(pump_.quitRequested());
}

TEST_F(SdlInputTest, FirstControllerFillsGamePadZeroAndSurvivesUnplugging) {
    // The pad object exists before a controller does, so callers ask isAvailable, not whether the
    // pointer is null.
    const engine::InputGamePadPtr pad = Input::getGamePad(0);
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->isAvailable());

    // Tests run side by side on one display, so this window need not have the focus that SDL
    // otherwise requires before it passes controller state on.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump_.pump();
    ASSERT_TRUE(gamePads_.isOpen());
    EXPECT_TRUE(pad->isAvailable());

    // SDL reports a stick pushed forward as negative y; the engine as positive.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    // The values set above reach the pad with this pump. The stick's -32767 comes out as 1 through
    // the change of sign, and the trigger's 32767 as 1 without one.
    pump_.pump();
    EXPECT_NEAR(pad->getAxesLeft().y, 1.0f, 1e-4f);
    EXPECT_NEAR(pad->getTriggerRight(), 1.0f, 1e-4f);
    EXPECT_TRUE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_BACK));
    EXPECT_TRUE(pad->isButtonDown(Input::GAMEPAD_BUTTON_START));
    EXPECT_FALSE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_A));

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pump_.pump();
    EXPECT_FALSE(gamePads_.isOpen());
    EXPECT_EQ(Input::getGamePad(0), pad) << "the slot keeps its object";
    EXPECT_FALSE(pad->isAvailable());
    // The button and the stick were still held when the controller went; the pad must not keep
    // reporting them.
    EXPECT_FALSE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_BACK));
    EXPECT_EQ(pad->getAxesLeft().y, 0.0f);
}

TEST_F(SdlInputTest, DesktopMetricsComeFromTheDisplayAndTheFocusedWindow) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    const DesktopMetrics metrics = engine::sdl::SdlDesktopSource(*window_).read();
    EXPECT_EQ(metrics.screenWidth, mode.w);
    EXPECT_EQ(metrics.screenHeight, mode.h);
    EXPECT_GT(metrics.usableArea.width, 0);
    EXPECT_LE(metrics.usableArea.height, mode.h);
    // Only the client's own window in front, on a display that knows its size, has a DPI.
    float displayDpi = 0.0f;
    // SDL_GetDisplayDPI returns 0 on success, and some displays have no DPI to give; a value of
    // zero counts as unknown too. Only the diagonal figure is asked for.
    const bool displaySays = SDL_GetDisplayDPI(0, &displayDpi, nullptr, nullptr) == 0 && displayDpi > 0.0f;
    // Compared both ways, so the test holds with or without focus: the DPI must be missing in one
    // case as surely as it must be present in the other.
    ASSERT_EQ(metrics.windowDpi.has_value(), window_->hasKeyboardFocus() && displaySays);
    if (metrics.windowDpi.has_value()) {
        EXPECT_FLOAT_EQ(*metrics.windowDpi, displayDpi);
    }
}

}  // namespace
