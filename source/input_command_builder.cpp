/*
 * Turns one snapshot of keys, sticks and buttons into the short texts of an input command. build
 * settles the direction first, then the movement that depends on it, then the aim, and last the
 * action, because gamepad actions count only once an aim is known. The mouse is asked through a
 * callback, and only if a chosen action needs an aim and none is set.
 */
#include "input_command_builder.h"

#include <cmath>

#include "bridge.h"
#include "logger.h"

namespace {

constexpr float kStickThreshold = 0.5f;
constexpr std::string_view kNone = "xxx";

bool stickCounts(const engine::vec2& stick) {
    // Each axis is tested alone, so a stick at (0.4, 0.4) still counts as resting.
    return std::fabs(stick.x) > kStickThreshold || std::fabs(stick.y) > kStickThreshold;
}

// Whole degrees of a yaw; a full turn is 0.
int wholeDegrees(float yaw) {
    return static_cast<int>(yaw) % 360;
}

float stickYaw(const engine::vec2& stick) {
    return bridge::yawBetween(0.0f, 0.0f, stick.x, stick.y);
}

std::string threeDigits(int degrees) {
    return logger::zeroPad(degrees, 3);
}

// A pair of keys replaces the stick's direction.
std::string keyboardDirection(const InputSnapshot& input, std::string direction) {
    if (input.keyW && input.keyD) {
        direction = "045";
    } else if (input.keyS && input.keyA) {
        direction = "225";
    }
    if (input.keyW && input.keyA) {
        direction = "315";
    } else if (input.keyS && input.keyD) {
        direction = "135";
    }
    // A single key counts only if neither the stick nor a pair gave a direction. Of opposite keys,
    // W wins over S and A over D.
    if (direction == kNone) {
        if (input.keyW) {
            direction = "000";
        } else if (input.keyS) {
            direction = "180";
        }
        if (input.keyA) {
            direction = "270";
        } else if (input.keyD) {
            direction = "090";
        }
    }
    return direction;
}

}  // namespace

std::string InputCommandBuilder::directionForYaw(float yaw) {
    // Yaw 50 is in sector 2, and (2 + 1) / 2 * 45 gives 45; yaw 350 is in sector 15, which the
    // modulo wraps to 0.
    const int sector = static_cast<int>(static_cast<float>(wholeDegrees(yaw)) / 22.5f);
    // Sectors 15 and 0 are north, then two sectors for each further direction.
    return threeDigits((sector + 1) / 2 % 8 * 45);
}

std::string InputCommandBuilder::aimTowards(const engine::vec3& player, const engine::vec3& hit) {
    if (player.x == hit.x && player.y == hit.y) {
        return std::string(kNone);
    }
    return threeDigits(wholeDegrees(bridge::yawBetween(player.x, player.y, hit.x, hit.y)));
}

int InputCommandBuilder::directionNumber(const std::string& direction) {
    return direction == kNone ? -1 : logger::toInt(direction);
}

InputCommandBuilder::Result InputCommandBuilder::build(const InputSnapshot& input, const MouseAim& mouseAim) {
    Result result;
    InputCommand& command = result.command;

    if (input.hasGamePad && stickCounts(input.leftStick)) {
        command.direction = directionForYaw(stickYaw(input.leftStick));
    }
    command.direction = keyboardDirection(input, command.direction);

    if (command.direction != kNone) {
        command.movement = "r";
    }
    // Jumping replaces running, but the direction stays.
    if (input.jump || input.buttonA) {
        command.movement = "j";
    }

    const bool rightTrigger = input.triggerRight > kStickThreshold;
    const bool leftTrigger = input.triggerLeft > kStickThreshold;
    if (input.hasGamePad && stickCounts(input.rightStick)) {
        if (input.playerAlive) {
            const int angle = wholeDegrees(stickYaw(input.rightStick));
            command.aim = threeDigits(angle);
            result.aimIndicatorAngle = angle;
        }
    } else if (rightTrigger || leftTrigger || input.shoulderLeft || input.shoulderRight) {
        // Brings a negative angle into 0 to 359: -30 becomes 330.
        command.aim = threeDigits((input.lastAim % 360 + 360) % 360);
    }

    // Kept apart from the aim, since the mouse may answer "xxx" and must not be asked again.
    bool mouseAsked = false;
    const auto aimed = [&](bool padHeld) { return padHeld && command.aim != kNone; };
    const auto choose = [&](const char* action, bool usesAim) {
        command.action = action;
        if (usesAim && command.aim == kNone && !mouseAsked) {
            mouseAsked = true;
            command.aim = mouseAim();
        }
    };
    // Each later choice overwrites the earlier one, so the order is the priority: "A" is weakest
    // and "4" strongest.
    if (input.mouseDown || aimed(rightTrigger)) {
        choose("A", true);
    }
    if (input.action1 || aimed(leftTrigger)) {
        choose("1", true);
    }
    if (input.action2 || aimed(input.shoulderLeft)) {
        choose("2", true);
    }
    if (input.action3 || aimed(input.shoulderRight)) {
        choose("3", true);
    }
    if (input.actionD || input.buttonY) {
        choose("d", false);
    }
    if (input.actionE || input.buttonX) {
        choose("e", false);
    }
    if (input.action4 || input.buttonB) {
        choose("4", false);
    }
    return result;
}
