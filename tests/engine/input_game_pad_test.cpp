/*
 * Feeds game pad events in through InputFeed, as a platform layer would, and reads them back
 * through the object from Input::getGamePad. A pad has to be reported as connected before its
 * buttons count. State is process-wide, so the InputTest fixture resets it around each test, and
 * nextFrame marks the frame border that ends the "went down" readings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/input_test_support.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::vec2;

TEST_F(InputTest, NoPadAttachedMeansNoneCountedAndASlotAtRest) {
    EXPECT_EQ(Input::getNumGamePads(), 0);
    auto pad = Input::getGamePad(0);
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->isAvailable());
    InputFeed::gamePadButton(0, Input::GAMEPAD_BUTTON_A, true);  // nothing attached to press
    EXPECT_FALSE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_A));
    // An index outside the slots gives a null pointer, unlike slot 0, which has an object even
    // with nothing attached.
    EXPECT_FALSE(Input::getGamePad(-1));
    EXPECT_FALSE(Input::getGamePad(99));
}

TEST_F(InputTest, SticksReadWithUpPositiveAndOutsideValuesAreTamed) {
    InputFeed::gamePadConnected(0, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Devices report "pushed forward" as negative y.
    InputFeed::gamePadAxes(0, {0.25f, -1.0f}, {nan, 3.0f}, 1.5f, -0.2f);
    auto pad = Input::getGamePad(0);
    EXPECT_EQ(pad->getAxesLeft(), vec2(0.25f, 1.0f));
    EXPECT_EQ(pad->getAxesRight(), vec2(0.0f, -1.0f));
    EXPECT_EQ(pad->getTriggerLeft(), 1.0f);
    EXPECT_EQ(pad->getTriggerRight(), 0.0f);
}

TEST_F(InputTest, GamePadButtonsHeldAndWentDown) {
    InputFeed::gamePadConnected(0, true);
    auto pad = Input::getGamePad(0);
    InputFeed::gamePadButton(0, Input::GAMEPAD_BUTTON_START, true);
    EXPECT_TRUE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_START));
    EXPECT_TRUE(pad->isButtonDown(Input::GAMEPAD_BUTTON_START));
    nextFrame();
    EXPECT_TRUE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_START));
    // Down holds only for the frame of the press, while pressed lasts until the release.
    EXPECT_FALSE(pad->isButtonDown(Input::GAMEPAD_BUTTON_START));
    InputFeed::gamePadButton(0, Input::GAMEPAD_BUTTON_START, false);
    EXPECT_TRUE(pad->isButtonUp(Input::GAMEPAD_BUTTON_START));
    EXPECT_FALSE(pad->isButtonPressed(Input::GAMEPAD_BUTTON_START));
    // The count is one past the last button and must read as not pressed.
    EXPECT_FALSE(pad->isButtonPressed(Input::NUM_GAMEPAD_BUTTONS));
}

TEST_F(InputTest, UnpluggedPadKeepsItsObjectAndReadsZeros) {
    InputFeed::gamePadConnected(0, true);
    auto held = Input::getGamePad(0);
    EXPECT_EQ(Input::getNumGamePads(), 1);
    InputFeed::gamePadButton(0, Input::GAMEPAD_BUTTON_B, true);
    InputFeed::gamePadAxes(0, {1.0f, 0.0f}, {0.0f, 0.0f}, 0.9f, 0.0f);

    // Unplugging has to clear what was held, as no release event will follow from the device.
    InputFeed::gamePadConnected(0, false);
    EXPECT_EQ(Input::getNumGamePads(), 0);
    EXPECT_FALSE(held->isButtonPressed(Input::GAMEPAD_BUTTON_B));
    EXPECT_EQ(held->getAxesLeft(), vec2());
    EXPECT_EQ(held->getTriggerLeft(), 0.0f);

    InputFeed::gamePadConnected(0, true);
    // The slot reuses its object, so a pointer kept across the unplugging works again.
    EXPECT_EQ(Input::getGamePad(0), held);
    EXPECT_TRUE(held->isAvailable());
}

}  // namespace
