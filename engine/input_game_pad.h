#pragma once

#include <array>

#include "engine/engine_object.h"
#include "engine/key_codes.h"
#include "engine/ptr.h"
#include "engine/vec2.h"

namespace engine {

// One gamepad slot. The object stays the same while a pad is unplugged and plugged back in;
// while nothing is attached every stick, trigger and button reads as zero.
class InputGamePad : public EngineObject, public KeyCodes {
  public:
    explicit InputGamePad(int number) : number_(number) {}

    int getNumber() const { return number_; }
    bool isAvailable() const { return available_; }

    // Sticks: x grows to the right, y grows upwards (pushed forward is (0, 1)); each in [-1, 1].
    vec2 getAxesLeft() const { return axesLeft_; }
    vec2 getAxesRight() const { return axesRight_; }
    // Triggers in [0, 1].
    float getTriggerLeft() const { return triggerLeft_; }
    float getTriggerRight() const { return triggerRight_; }

    // Held now.
    bool isButtonPressed(int button) const;
    // Went down or up this frame.
    bool isButtonDown(int button) const;
    bool isButtonUp(int button) const;

  private:
    friend class InputFeed;

    void beginFrame();
    void setAvailable(bool available);
    void setButton(int button, bool pressed);
    void setAxes(vec2 left, vec2 right, float triggerLeft, float triggerRight);

    int number_;
    bool available_ = false;
    vec2 axesLeft_;
    vec2 axesRight_;
    float triggerLeft_ = 0.0f;
    float triggerRight_ = 0.0f;
    std::array<bool, NUM_GAMEPAD_BUTTONS> held_{};
    std::array<bool, NUM_GAMEPAD_BUTTONS> wentDown_{};
    std::array<bool, NUM_GAMEPAD_BUTTONS> wentUp_{};
};

using InputGamePadPtr = Ptr<InputGamePad>;

}  // namespace engine
