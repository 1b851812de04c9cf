/*
 * Feeds key and mouse events through InputFeed and checks what the two readings of a state give:
 * getState tells whether it is held, and clearState takes a press once. Each test binds states to
 * keys with setStateKey, feeds events, then reads. nextFrame() marks the frame boundary, which
 * decides when a short tap, an unread press or a mouse movement is forgotten. The static
 * ControlsApp calls and an object from Controls::create() see the same bindings.
 */
#include <gtest/gtest.h>

#include "engine/controls.h"
#include "engine/controls_app.h"
#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/input_test_support.h"

namespace {

using engine::Controls;
using engine::ControlsApp;
using engine::Input;
using engine::InputFeed;

constexpr int kJump = Controls::STATE_JUMP;
constexpr int kEditorToggle = Controls::STATE_AUX_0;
constexpr int kPreviousRotation = Controls::STATE_AUX_7;
constexpr int kActionE = Controls::STATE_AUX_F;

TEST_F(InputTest, HeldStateFollowsItsKey) {
    ControlsApp::setStateKey(kJump, Input::KEY_SPACE);
    auto controls = Controls::create();
    EXPECT_EQ(controls->getState(kJump), 0);
    InputFeed::keyDown(Input::KEY_SPACE);
    // The reading follows the event at once; no frame has to pass between the key going down and
    // this line.
    EXPECT_EQ(controls->getState(kJump), 1);
    nextFrame();
    EXPECT_EQ(controls->getState(kJump), 1);
    InputFeed::keyUp(Input::KEY_SPACE);
    EXPECT_EQ(controls->getState(kJump), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenByBothReadings) {
    ControlsApp::setStateKey(kJump, Input::KEY_SPACE);
    tap(Input::KEY_SPACE);
    // The tap is over, yet the state still reads 1 until the next frame. Without this, a press
    // shorter than a frame would be lost to code that reads once per frame.
    EXPECT_EQ(ControlsApp::getState(kJump), 1);
    EXPECT_EQ(ControlsApp::clearState(kJump), 1);
    nextFrame();
    EXPECT_EQ(ControlsApp::getState(kJump), 0);
}

TEST_F(InputTest, ClearStateFiresOncePerPress) {
    ControlsApp::setStateKey(kEditorToggle, Input::KEY_Z);
    auto controls = Controls::create();
    InputFeed::keyDown(Input::KEY_Z);
    EXPECT_EQ(controls->clearState(kEditorToggle), 1);
    EXPECT_EQ(controls->clearState(kEditorToggle), 0);
    nextFrame();
    // The second argument marks a repeat of a key that is already down. It must not count as a new
    // press, or a held key would flip a toggle over and over; only a release followed by a new
    // press fires again.
    InputFeed::keyDown(Input::KEY_Z, true);  // held with auto-repeat
    EXPECT_EQ(controls->clearState(kEditorToggle), 0);
    InputFeed::keyUp(Input::KEY_Z);
    nextFrame();
    InputFeed::keyDown(Input::KEY_Z);
    EXPECT_EQ(controls->clearState(kEditorToggle), 1);
}

TEST_F(InputTest, UnreadPressLapsesAfterItsKeyIsReleased) {
    ControlsApp::setStateKey(kEditorToggle, Input::KEY_Z);
    InputFeed::keyDown(Input::KEY_Z);
    nextFrame();  // held: the press waits for its reader
    nextFrame();
    // The release falls in the same frame as the reading, so the press that waited through two
    // frames can still be taken.
    InputFeed::keyUp(Input::KEY_Z);
    EXPECT_EQ(ControlsApp::clearState(kEditorToggle), 1);

    tap(Input::KEY_Z);
    nextFrame();  // released and unread: gone, so it cannot fire much later
    EXPECT_EQ(ControlsApp::clearState(kEditorToggle), 0);
}

TEST_F(InputTest, OneKeyDrivesTwoStatesAndTwoKeysOneState) {
    ControlsApp::setStateKey(kPreviousRotation, Input::KEY_Q);
    ControlsApp::setStateKey(kActionE, Input::KEY_Q);
    ControlsApp::setStateKey(kJump, Input::KEY_SPACE);
    // A second call for the same state adds a key and keeps the first, as the readings below show
    // for Space and Enter.
    ControlsApp::setStateKey(kJump, Input::KEY_ENTER);
    InputFeed::keyDown(Input::KEY_Q);
    EXPECT_EQ(ControlsApp::getState(kActionE), 1);
    EXPECT_EQ(ControlsApp::clearState(kPreviousRotation), 1);
    EXPECT_EQ(ControlsApp::getState(kActionE), 1);  // clearing one leaves the other

    InputFeed::keyDown(Input::KEY_SPACE);
    InputFeed::keyDown(Input::KEY_ENTER);
    InputFeed::keyUp(Input::KEY_SPACE);
    EXPECT_EQ(ControlsApp::getState(kJump), 1);
    // Passing a frame rules out the fresh press as the reason for the 1: from here just the held
    // Enter key can account for it.
    nextFrame();
    EXPECT_EQ(ControlsApp::getState(kJump), 1);
    InputFeed::keyUp(Input::KEY_ENTER);
    EXPECT_EQ(ControlsApp::getState(kJump), 0);
}

TEST_F(InputTest, DisabledControlsNeitherLatchNorRead) {
    ControlsApp::setStateKey(kEditorToggle, Input::KEY_Z);
    // Disabling comes before the key goes down, so the press arrives while it must not be
    // remembered. Afterwards the two readings differ: held is 1 because the key is still down, and
    // pressed is 0 until a new press.
    ControlsApp::setEnabled(false);
    InputFeed::keyDown(Input::KEY_Z);
    EXPECT_EQ(ControlsApp::getState(kEditorToggle), 0);
    EXPECT_EQ(ControlsApp::clearState(kEditorToggle), 0);
    // Typing ends: the key pressed while typing does not fire afterwards.
    ControlsApp::setEnabled(true);
    EXPECT_EQ(ControlsApp::clearState(kEditorToggle), 0);
    EXPECT_EQ(ControlsApp::getState(kEditorToggle), 1);  // but it is held
    InputFeed::keyUp(Input::KEY_Z);
    nextFrame();
    InputFeed::keyDown(Input::KEY_Z);
    EXPECT_EQ(ControlsApp::clearState(kEditorToggle), 1);
}

TEST_F(InputTest, StatesOutOfRangeReadAsZero) {
    // 32 and -1 are refused both when binding and when reading: the key is down, yet the states
    // read 0 and no binding is found.
    ControlsApp::setStateKey(32, Input::KEY_Z);
    ControlsApp::setStateKey(-1, Input::KEY_Z);
    InputFeed::keyDown(Input::KEY_Z);
    EXPECT_EQ(ControlsApp::getState(32), 0);
    EXPECT_EQ(ControlsApp::clearState(-1), 0);
    EXPECT_FALSE(ControlsApp::isStateKey(32, Input::KEY_Z));
}

TEST_F(InputTest, MovementStatesStartOnTheUsualKeys) {
    const struct {
        int state;
        int key;
    } defaults[] = {
        {Controls::STATE_FORWARD, Input::KEY_W},      {Controls::STATE_BACKWARD, Input::KEY_S},
        {Controls::STATE_MOVE_LEFT, Input::KEY_A},    {Controls::STATE_MOVE_RIGHT, Input::KEY_D},
        {Controls::STATE_TURN_UP, Input::KEY_UP},     {Controls::STATE_TURN_DOWN, Input::KEY_DOWN},
        {Controls::STATE_TURN_LEFT, Input::KEY_LEFT}, {Controls::STATE_TURN_RIGHT, Input::KEY_RIGHT}};
    for (const auto& binding : defaults) {
        EXPECT_TRUE(ControlsApp::isStateKey(binding.state, binding.key)) << binding.state;
    }
}

TEST_F(InputTest, MouseDeltasSumPerFrameAndCanBeZeroed) {
    InputFeed::mouseMoved({10, 10});
    // The first move sets the starting point, and the new frame drops its delta. The next two
    // moves add up: x goes 10, 13, 15, which is 3 + 2 = 5, and y goes 10, 8, 9, which is -2 + 1 =
    // -1.
    nextFrame();
    InputFeed::mouseMoved({13, 8});
    InputFeed::mouseMoved({15, 9});
    EXPECT_EQ(ControlsApp::getMouseDX(), 5.0f);
    EXPECT_EQ(ControlsApp::getMouseDY(), -1.0f);
    ControlsApp::setMouseDX(0);
    ControlsApp::setMouseDY(0);
    EXPECT_EQ(ControlsApp::getMouseDX(), 0.0f);
    nextFrame();
    EXPECT_EQ(ControlsApp::getMouseDY(), 0.0f);
}

}  // namespace
