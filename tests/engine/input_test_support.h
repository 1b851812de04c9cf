#pragma once

#include <gtest/gtest.h>

#include "engine/controls_app.h"
#include "engine/input_feed.h"

// Input, the control states and the engine GUI are process-wide; each test starts them from
// released keys and a fresh frame, and gives back any bindings it made.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InputFeed::setDevice(nullptr);
        engine::InputFeed::reset();
        engine::InputFeed::beginFrame();
    }
    void TearDown() override {
        engine::InputFeed::setDevice(nullptr);
        engine::InputFeed::reset();
        for (int state = 8; state < engine::ControlStates::kNumStates; ++state) {
            engine::ControlsApp::clearStateKeys(state);
        }
    }

    static void nextFrame() { engine::InputFeed::beginFrame(); }
    static void tap(int key) {
        engine::InputFeed::keyDown(key);
        engine::InputFeed::keyUp(key);
    }
};
