/*
 * Checks keyboard, mouse, text, clipboard and cursor handling by pushing events into InputFeed and
 * reading the results from Input, the current Gui and ControlsApp. Calls that go the other way,
 * out to the system, are caught by a RecordingDevice that a test attaches with setDevice. Held
 * state lasts until a release, whereas "went down" flags and wheel steps last until the next
 * beginFrame, which nextFrame calls. The InputTest fixture resets the shared state before and
 * after each test and detaches the device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_connections.h"
#include "engine/gui.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/input_device.h"
#include "engine/input_feed.h"
#include "engine/input_test_support.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::ivec2;

// Stands in for the operating system and remembers what was asked of it.
class RecordingDevice : public engine::InputDevice {
  public:
    void warpMouse(ivec2 desktopPosition) override { warps.push_back(desktopPosition); }
    void setMouseGrab(bool grab) override { grabs.push_back(grab); }
    // Unlike the lists below, the clipboard really stores its text, so what is set can be read
    // back, and a test can change it directly to play another program.
    void setClipboard(const std::string& text) override { systemClipboard = text; }
    std::string getClipboard() override { return systemClipboard; }
    void setCursor(const engine::Ptr<engine::Image>& image, ivec2 hotSpot) override {
        cursor = image;
        cursorHotSpot = hotSpot;
    }

    // Requests are kept in order of arrival, so a test can check how many were made as well as
    // their values.
    std::vector<ivec2> warps;
    std::vector<bool> grabs;
    std::string systemClipboard;
    engine::ImagePtr cursor;
    ivec2 cursorHotSpot;
};

TEST_F(InputTest, KeyHeldAndWentDownAreSeparateReadings) {
    InputFeed::keyDown(Input::KEY_W);
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_W));
    EXPECT_TRUE(Input::isKeyDown(Input::KEY_W));

    nextFrame();
    // The second argument marks a repeat. It must not count as a new press, or a held key would
    // fire its action again and again.
    InputFeed::keyDown(Input::KEY_W, true);  // auto-repeat while held
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_W));
    EXPECT_FALSE(Input::isKeyDown(Input::KEY_W));

    InputFeed::keyUp(Input::KEY_W);
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_W));
    EXPECT_TRUE(Input::isKeyUp(Input::KEY_W));
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillCountsAsWentDown) {
    // Both events arrive before the next beginFrame. Code that polls once per frame would miss a
    // quick tap if the release also cleared the "went down" flag.
    tap(Input::KEY_ESC);
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ESC));
    EXPECT_TRUE(Input::isKeyDown(Input::KEY_ESC));
    nextFrame();
    EXPECT_FALSE(Input::isKeyDown(Input::KEY_ESC));
}

TEST_F(InputTest, AnyModifierReadsEitherKeyOfThePair) {
    InputFeed::keyDown(Input::KEY_RIGHT_SHIFT);
    InputFeed::keyDown(Input::KEY_LEFT_CTRL);
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_ANY_SHIFT));
    EXPECT_TRUE(Input::isKeyPressed(Input::KEY_ANY_CTRL));
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ANY_ALT));
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ANY_CMD));
    // The left shift was never pressed, so releasing the right one leaves neither held.
    InputFeed::keyUp(Input::KEY_RIGHT_SHIFT);
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ANY_SHIFT));
}

TEST_F(InputTest, CodesOutsideTheTablesAreIgnored) {
    // These codes would index outside the key table if they were not checked, and the reading side
    // below needs the same check.
    InputFeed::keyDown(-3);
    InputFeed::keyDown(Input::NUM_KEYS + 40);
    InputFeed::keyDown(Input::KEY_ANY_SHIFT);  // never a physical key
    InputFeed::mouseButtonDown(99);
    EXPECT_FALSE(Input::isKeyPressed(Input::KEY_ANY_SHIFT));
    EXPECT_FALSE(Input::isKeyPressed(static_cast<Input::KEY>(-3)));
    EXPECT_FALSE(Input::isMouseButtonPressed(static_cast<Input::MOUSE_BUTTON>(99)));
}

TEST_F(InputTest, EventsCarryEngineCodesAndTextCodePoints) {
    // Handlers hold references to the local list, so they must not be called once this test has
    // ended; disconnectAll below cuts them off.
    engine::EventConnections connections;
    std::vector<std::string> seen;
    Input::getEventKeyDown().connect(connections,
                                     [&](Input::KEY key) { seen.push_back("down " + std::to_string(key)); });
    Input::getEventKeyUp().connect(connections,
                                   [&](Input::KEY key) { seen.push_back("up " + std::to_string(key)); });
    Input::getEventMouseDown().connect(
        connections, [&](Input::MOUSE_BUTTON b) { seen.push_back("press " + std::to_string(b)); });
    Input::getEventMouseUp().connect(
        connections, [&](Input::MOUSE_BUTTON b) { seen.push_back("release " + std::to_string(b)); });
    Input::getEventTextPress().connect(connections,
                                       [&](unsigned int c) { seen.push_back("text " + std::to_string(c)); });

    tap(Input::KEY_TAB);
    InputFeed::keyUp(Input::KEY_TAB);  // a release without a press is no event
    InputFeed::mouseButtonDown(Input::MOUSE_BUTTON_MIDDLE);
    InputFeed::mouseButtonUp(Input::MOUSE_BUTTON_MIDDLE);
    // The bytes C3 A9 decode to 233 and E2 82 AC to 8364. FF cannot begin a UTF-8 sequence and
    // comes out as 65533, the replacement character U+FFFD, so bad input neither vanishes nor
    // stops the decoding.
    InputFeed::textInputUtf8("a\xC3\xA9\xE2\x82\xAC\xFF");  // a, e acute, euro sign, a stray byte

    const std::vector<std::string> expected = {"down 31", "up 31",    "press 2",   "release 2",
                                               "text 97", "text 233", "text 8364", "text 65533"};
    EXPECT_EQ(seen, expected);

    connections.disconnectAll();
    tap(Input::KEY_TAB);
    // The second tap must add nothing after disconnecting.
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(InputTest, WheelStepsAddUpWithinAFrame) {
    // The first argument is the vertical step and the second the horizontal: 1 + 2 = 3 and 0 - 1 =
    // -1.
    InputFeed::mouseWheel(1, 0);
    InputFeed::mouseWheel(2, -1);
    EXPECT_EQ(Input::getMouseWheel(), 3);
    EXPECT_EQ(Input::getMouseWheelHorizontal(), -1);
    nextFrame();
    EXPECT_EQ(Input::getMouseWheel(), 0);
    EXPECT_EQ(Input::getMouseWheelHorizontal(), 0);
}

TEST_F(InputTest, MouseIsInDesktopCoordinatesAndTheGuiSeesItWindowRelative) {
    RecordingDevice device;
    InputFeed::setDevice(&device);
    InputFeed::setClientOrigin({320, 180});
    InputFeed::mouseMoved({400, 250});
    EXPECT_EQ(Input::getMousePosition(), ivec2(400, 250));
    // The GUI position is the desktop position minus the client origin: 400 - 320 = 80 and 250 -
    // 180 = 70.
    EXPECT_EQ(engine::Gui::getCurrent()->getMouseX(), 80);
    EXPECT_EQ(engine::Gui::getCurrent()->getMouseY(), 70);

    Input::setMousePosition({960, 540});
    // The new position reads back at once, without a mouseMoved from the system. The device gets
    // desktop coordinates too, with no origin subtracted.
    EXPECT_EQ(Input::getMousePosition(), ivec2(960, 540));
    ASSERT_EQ(device.warps.size(), 1u);
    EXPECT_EQ(device.warps[0], ivec2(960, 540));
}

TEST_F(InputTest, GuiMouseButtonsFollowTheButtonsUntilAnotherLayerTakesTheClick) {
    const auto& gui = engine::Gui::getCurrent();
    InputFeed::mouseButtonDown(Input::MOUSE_BUTTON_LEFT);
    // The mask uses the button's code as its bit number, so the left button, code 1, is the value
    // 2.
    EXPECT_EQ(gui->getMouseButtons(), 1 << Input::MOUSE_BUTTON_LEFT);
    // This clears only the GUI's copy of the mask. Input still has the button as held, and
    // beginFrame copies that into the GUI again.
    gui->setMouseButtons(0);
    EXPECT_EQ(gui->getMouseButtons(), 0);
    nextFrame();  // still held, so the next frame sees it again
    EXPECT_EQ(gui->getMouseButtons(), 1 << Input::MOUSE_BUTTON_LEFT);
    InputFeed::mouseButtonUp(Input::MOUSE_BUTTON_LEFT);
    EXPECT_EQ(gui->getMouseButtons(), 0);
}

TEST_F(InputTest, ClipboardStaysInMemoryWithoutADeviceAndGoesToTheSystemWithOne) {
    Input::setClipboard("first");
    EXPECT_STREQ(Input::getClipboard(), "first");
    // Null is taken as empty text, so the reader still gets a valid string.
    Input::setClipboard(nullptr);
    EXPECT_STREQ(Input::getClipboard(), "");

    RecordingDevice device;
    InputFeed::setDevice(&device);
    Input::setClipboard("copied");
    EXPECT_EQ(device.systemClipboard, "copied");
    // Changing the device's text behind Input's back shows that reading asks the device again and
    // does not return a stored "copied".
    device.systemClipboard = "from another program";
    EXPECT_STREQ(Input::getClipboard(), "from another program");
}

TEST_F(InputTest, OneMouseHandleSettingUnderBothNames) {
    RecordingDevice device;
    InputFeed::setDevice(&device);
    engine::ControlsApp::setMouseHandle(Input::MOUSE_HANDLE_USER);
    EXPECT_EQ(Input::getMouseHandle(), Input::MOUSE_HANDLE_USER);
    EXPECT_FALSE(Input::isMouseGrab());

    Input::setMouseHandle(Input::MOUSE_HANDLE_GRAB);
    EXPECT_TRUE(Input::isMouseGrab());
    EXPECT_EQ(engine::ControlsApp::getMouseHandle(), Input::MOUSE_HANDLE_GRAB);
    Input::setMouseHandle(Input::MOUSE_HANDLE_SOFT);
    Input::setMouseHandle(Input::MOUSE_HANDLE_USER);  // no grab change, nothing asked
    // Of the four changes only entering and leaving GRAB reach the device. Going from SOFT to USER
    // keeps the mouse free, and so does the first call.
    EXPECT_EQ(device.grabs, (std::vector<bool>{true, false}));

    // A value that is no mode leaves the current one in place.
    Input::setMouseHandle(static_cast<Input::MOUSE_HANDLE>(7));
    EXPECT_EQ(Input::getMouseHandle(), Input::MOUSE_HANDLE_USER);
}

TEST_F(InputTest, CustomCursorGoesToTheDevice) {
    RecordingDevice device;
    InputFeed::setDevice(&device);
    auto image = engine::Image::create();
    image->create2D(1, 1, engine::Image::FORMAT_RGBA8);
    Input::setMouseCursorCustom(image, 0, 0);
    EXPECT_EQ(device.cursor, image);
    EXPECT_EQ(device.cursorHotSpot, ivec2(0, 0));
}

}  // namespace
