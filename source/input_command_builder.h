#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/vec3.h"
#include "input_command.h"
#include "input_snapshot.h"

// The match's input command from one frame of device state.
class InputCommandBuilder {
  public:
    // The aim from the mouse cursor over the world, or "xxx"; asked for at most once a frame.
    using MouseAim = std::function<std::string()>;

    struct Result {
        InputCommand command;
        // The angle the aim arrow shows; empty when the arrow is hidden.
        std::optional<int> aimIndicatorAngle;
    };

    static Result build(const InputSnapshot& input, const MouseAim& mouseAim);

    // One of the eight directions for a stick's yaw in degrees.
    static std::string directionForYaw(float yaw);
    // The aim from the player's position towards a point the mouse ray hit, both engine
    // points; "xxx" for a hit at the player's own position, which has no direction.
    static std::string aimTowards(const engine::vec3& player, const engine::vec3& hit);
    // The direction's number of degrees, -1 for "xxx".
    static int directionNumber(const std::string& direction);
};
