/*
 * Checks how a snapshot of keys, mouse and gamepad becomes one command with direction, movement,
 * action and aim. Directions and aims are three-digit headings, and "xxx" stands for none. The
 * builder gets the mouse aim through a callback, so the tests can see whether and how often it is
 * asked for. Most cases concern which input wins when several are held at once.
 */
#include "input_command_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Builder = InputCommandBuilder;

// Passed where the mouse must not be consulted: a call makes the test fail but still returns a
// valid empty aim.
std::string noMouse() {
    ADD_FAILURE() << "mouse aim asked for";
    return "xxx";
}

TEST(InputCommandBuilderTest, NothingHeldIsTheNeutralCommand) {
    const Builder::Result result = Builder::build({}, noMouse);
    // The eight x are the empty direction and aim with three characters each, plus one each for
    // movement and action.
    EXPECT_EQ(result.command.toText(), "xxxxxxxx_0.000000_0.000000_0.000000");
    EXPECT_FALSE(result.aimIndicatorAngle);
}

TEST(InputCommandBuilderTest, KeyboardDirections) {
    struct Case {
        bool w, a, s, d;
        const char* direction;
    };
    // Headings run clockwise from W at 000. In the last three rows opposite keys are held: W beats
    // S, A beats D, and W with A beats W with D.
    const std::vector<Case> cases{
        {true, false, false, false, "000"}, {false, false, false, true, "090"},
        {false, false, true, false, "180"}, {false, true, false, false, "270"},
        {true, false, false, true, "045"},  {false, true, true, false, "225"},
        {true, true, false, false, "315"},  {false, false, true, true, "135"},
        {true, true, false, true, "315"},   {true, false, true, false, "000"},
        {false, true, false, true, "270"},
    };
    for (const Case& c : cases) {
        InputSnapshot input;
        input.keyW = c.w;
        input.keyA = c.a;
        input.keyS = c.s;
        input.keyD = c.d;
        const InputCommand command = Builder::build(input, noMouse).command;
        EXPECT_EQ(command.direction, c.direction) << c.w << c.a << c.s << c.d;
        EXPECT_EQ(command.movement, "r");
    }
}

TEST(InputCommandBuilderTest, StickSectorsAndThreshold) {
    EXPECT_EQ(Builder::directionForYaw(359.9f), "000");
    EXPECT_EQ(Builder::directionForYaw(22.9f), "000");
    // The sector changes between 22.9 and 23.0, not at the geometric 22.5; likewise 337.0 still
    // belongs to 315.
    EXPECT_EQ(Builder::directionForYaw(23.0f), "045");
    EXPECT_EQ(Builder::directionForYaw(360.0f), "000");
    EXPECT_EQ(Builder::directionForYaw(180.0f), "180");
    EXPECT_EQ(Builder::directionForYaw(337.0f), "315");

    InputSnapshot input;
    input.hasGamePad = true;
    // This stick is about 0.71 long and still ignored, so the threshold applies to each axis and
    // must be exceeded.
    input.leftStick = {0.5f, 0.5f};
    EXPECT_EQ(Builder::build(input, noMouse).command.direction, "xxx");
    input.leftStick = {0.51f, 0.0f};
    const std::string stickDirection = Builder::build(input, noMouse).command.direction;
    EXPECT_NE(stickDirection, "xxx");
    // A pair of keys overrides the stick; a single key only fills in for no stick.
    input.keyS = true;
    EXPECT_EQ(Builder::build(input, noMouse).command.direction, stickDirection);
    input.keyA = true;
    EXPECT_EQ(Builder::build(input, noMouse).command.direction, "225");
    // Without a held gamepad its stick does nothing.
    input = {};
    input.leftStick = {0.9f, 0.0f};
    EXPECT_EQ(Builder::build(input, noMouse).command.direction, "xxx");
}

TEST(InputCommandBuilderTest, JumpWinsOverRunning) {
    InputSnapshot input;
    input.jump = true;
    EXPECT_EQ(Builder::build(input, noMouse).command.movement, "j");
    // Jumping on its own sets no direction.
    EXPECT_EQ(Builder::build(input, noMouse).command.direction, "xxx");
    input.keyW = true;
    EXPECT_EQ(Builder::build(input, noMouse).command.movement, "j");
}

TEST(InputCommandBuilderTest, LaterActionsOverrideEarlierOnesAndAimComesFromTheMouseOnce) {
    int mouseCalls = 0;
    const auto mouse = [&] {
        ++mouseCalls;
        return std::string("123");
    };
    InputSnapshot input;
    input.mouseDown = true;
    input.action1 = true;
    input.action3 = true;
    // The mouse button and two actions each want an aim, yet the callback must run once. Action 3
    // is applied after 1 and replaces it.
    InputCommand command = Builder::build(input, mouse).command;
    EXPECT_EQ(command.action, "3");
    EXPECT_EQ(command.aim, "123");
    EXPECT_EQ(mouseCalls, 1);

    input.actionD = true;
    EXPECT_EQ(Builder::build(input, mouse).command.action, "d");
    input.actionE = true;
    EXPECT_EQ(Builder::build(input, mouse).command.action, "e");
    input.action4 = true;
    command = Builder::build(input, mouse).command;
    EXPECT_EQ(command.action, "4");
    // The aim is still there because the actions held since the start ask for it, although "4"
    // itself does not.
    EXPECT_EQ(command.aim, "123");

    // "d", "e" and "4" take no aim.
    mouseCalls = 0;
    InputSnapshot abilities;
    abilities.actionE = true;
    EXPECT_EQ(Builder::build(abilities, mouse).command.aim, "xxx");
    EXPECT_EQ(mouseCalls, 0);

    // A ray that hits nothing keeps the action and leaves the aim empty.
    InputSnapshot miss;
    miss.action1 = true;
    command = Builder::build(miss, [] { return std::string("xxx"); }).command;
    EXPECT_EQ(command.action, "1");
    EXPECT_EQ(command.aim, "xxx");
}

TEST(InputCommandBuilderTest, TriggersAimWithTheServersAimBroughtIntoOneTurn) {
    struct Case {
        int lastAim;
        const char* aim;
    };
    // Whole turns are added or removed and the result is padded to three digits: 1000 - 720 = 280,
    // -5 + 360 = 355, and 360 becomes 000.
    for (const Case& c : std::vector<Case>{{42, "042"}, {-5, "355"}, {1000, "280"}, {360, "000"}}) {
        InputSnapshot input;
        input.hasGamePad = true;
        input.triggerRight = 0.9f;
        input.lastAim = c.lastAim;
        // The failing callback proves that the aim comes from lastAim and not from the mouse.
        const Builder::Result result = Builder::build(input, noMouse);
        EXPECT_EQ(result.command.aim, c.aim) << c.lastAim;
        EXPECT_EQ(result.command.action, "A");
        EXPECT_FALSE(result.aimIndicatorAngle);
    }
    // A shoulder aims too, a trigger at exactly 0.5 does not.
    InputSnapshot shoulder;
    shoulder.hasGamePad = true;
    shoulder.shoulderLeft = true;
    shoulder.triggerLeft = 0.5f;
    shoulder.lastAim = 7;
    const InputCommand command = Builder::build(shoulder, noMouse).command;
    EXPECT_EQ(command.aim, "007");
    // "2" comes from the shoulder; the trigger at 0.5 contributes no action.
    EXPECT_EQ(command.action, "2");
}

TEST(InputCommandBuilderTest, RightStickAimsOnlyForALivingPlayer) {
    InputSnapshot input;
    input.hasGamePad = true;
    input.rightStick = {0.9f, 0.0f};
    input.playerAlive = true;
    Builder::Result result = Builder::build(input, noMouse);
    // The right stick alone fills in the indicator angle; pushed fully along +x it points to 90.
    EXPECT_EQ(result.aimIndicatorAngle, 90);
    EXPECT_EQ(result.command.aim, "090");

    input.playerAlive = false;
    // The stick is still pushed, but for a dead player it is skipped and the held mouse button
    // supplies the aim.
    input.mouseDown = true;
    result = Builder::build(input, [] { return std::string("200"); });
    EXPECT_FALSE(result.aimIndicatorAngle);
    EXPECT_EQ(result.command.aim, "200");
}

TEST(InputCommandBuilderTest, MouseAimTowardsTheHitPoint) {
    const engine::vec3 player{5.0f, 5.0f, 1.0f};
    // The points differ in height only, which gives no heading.
    EXPECT_EQ(Builder::aimTowards(player, {5.0f, 5.0f, 0.0f}), "xxx");
    // Heading 000 is +y and 090 is +x, so the angle runs clockwise seen from above.
    EXPECT_EQ(Builder::aimTowards(player, {5.0f, 9.0f, 0.0f}), "000");
    EXPECT_EQ(Builder::aimTowards(player, {9.0f, 5.0f, 0.0f}), "090");
    EXPECT_EQ(Builder::aimTowards(player, {5.0f, 1.0f, 0.0f}), "180");
    EXPECT_EQ(Builder::aimTowards(player, {1.0f, 5.0f, 0.0f}), "270");
    // Height is left out: one step along x and one along y give 045 whatever z is.
    EXPECT_EQ(Builder::aimTowards(player, {6.0f, 6.0f, 3.0f}), "045");
    // -1 marks a missing direction, since 0 is a valid heading.
    EXPECT_EQ(Builder::directionNumber("xxx"), -1);
    EXPECT_EQ(Builder::directionNumber("315"), 315);
}

}  // namespace
