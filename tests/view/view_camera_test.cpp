/*
 * Drives the match camera with hand-made frames and compares zoom, tilt, position and direction
 * with values worked out by hand. Each update takes one frame of input and returns a pose only
 * where the camera is to be placed; the following motion is stepped separately, after an update
 * has set its goal. No engine is started: the camera needs only a map, and the projection test
 * supplies its own matrices.
 */
#include "view_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bridge.h"
#include "resource_tables.h"

namespace {

class ViewCameraTest : public ::testing::Test {
  protected:
    ViewCamera::Frame matchFrame(float ms) const {
        ViewCamera::Frame frame;
        frame.ms = ms;
        frame.matchScreen = true;
        frame.width = 1280;
        frame.height = 720;
        frame.target = {10.0f, 2.0f, 4.0f};
        return frame;
    }

    // Declared before the camera, which is constructed from it; members are built in this order
    // and destroyed in reverse.
    bridge map{32, 32, 1, ResourceTables{}};
    ViewCamera camera{map};
};

TEST_F(ViewCameraTest, StartSwitchesBetweenNoZoomAndTheFullestAndTheWheelIsClamped) {
    ViewCamera::Frame frame = matchFrame(16.0f);
    frame.wheel = 3;  // 3 x 0.05 x 35 = 5.25 out
    camera.update(frame);
    EXPECT_FLOAT_EQ(camera.getZoomTarget(), -5.25f);
    frame.wheel = 0;
    frame.startPressed = true;
    camera.update(frame);
    // From a partial zoom the first press goes back to none, and the next one goes to the fullest.
    // The flag stays set between the two updates, so each update with it set counts as a press.
    EXPECT_EQ(camera.getZoomTarget(), 0.0f);
    camera.update(frame);
    EXPECT_EQ(camera.getZoomTarget(), -13.0f);
    frame.startPressed = false;
    frame.wheel = 100;
    camera.update(frame);
    // A wheel step is worth 1.75, so 100 steps ask for 175 and must stop at the limits: -13
    // outwards and 0 on the way back.
    EXPECT_EQ(camera.getZoomTarget(), -13.0f);
    frame.wheel = -100;
    camera.update(frame);
    EXPECT_EQ(camera.getZoomTarget(), 0.0f);
}

TEST_F(ViewCameraTest, FullZoomTiltsAndLooksDown) {
    ViewCamera::Frame frame = matchFrame(16.0f);
    frame.startPressed = true;
    camera.update(frame);  // from no zoom to the fullest
    ASSERT_EQ(camera.getZoomTarget(), -13.0f);
    frame.startPressed = false;
    // The zoom approaches its target over several frames. The cap of 2000 turns a zoom that never
    // arrives into a failed assertion instead of an endless loop.
    for (int i = 0; i < 2000 && camera.getZoom() != -13.0f; ++i) {
        camera.update(frame);
    }
    ASSERT_EQ(camera.getZoom(), -13.0f);
    // A 50 ms frame closes the tilt's whole distance to its goal.
    const auto pose = camera.update(matchFrame(50.0f));
    ASSERT_TRUE(pose);
    EXPECT_FLOAT_EQ(camera.getTilt(), 4.0f);
    EXPECT_FLOAT_EQ(pose->direction.x, 0.0f);
    EXPECT_FLOAT_EQ(pose->direction.y, 5.0f);
    EXPECT_FLOAT_EQ(pose->direction.z, -0.5f);
    // Position from the target in engine axes, raised by the tilt.
    EXPECT_FLOAT_EQ(camera.getCameraPosition().x, 10.0f);
    // Engine y comes from the target's z and engine z from its y. The target (10, 2, 4) gives y =
    // 4 - 5 + 4 of tilt = 3, and z = 2 + 15 - 13 of zoom = 4.
    EXPECT_FLOAT_EQ(camera.getCameraPosition().y, 4.0f - 5.0f + 4.0f);
    EXPECT_FLOAT_EQ(camera.getCameraPosition().z, 2.0f + 15.0f - 13.0f);
}

TEST_F(ViewCameraTest, UnplacedPlayerLooksAtItsTeamsBaseCorner) {
    ViewCamera::Frame frame = matchFrame(16.0f);
    // The parking point stands for a player without a place on the map, so the team decides the
    // view: team 2 looks at the corner (-12, -12), team 1 at (12, 12).
    frame.target = map.getParkingPoint();
    frame.ownTeam = 2;
    camera.update(frame);
    EXPECT_EQ(camera.getCameraPosition(), engine::vec3(-12.0f, -12.0f - 5.0f, 8.0f + 15.0f));
    frame.ownTeam = 1;
    camera.update(frame);
    EXPECT_EQ(camera.getCameraPosition(), engine::vec3(12.0f, 12.0f - 5.0f, 8.0f + 15.0f));
}

TEST_F(ViewCameraTest, OtherScreensOnlyZoomAndTheEditorScrollsAtTheEdges) {
    ViewCamera::Frame lobby = matchFrame(16.0f);
    lobby.matchScreen = false;
    // Outside the match and the editor no pose comes back, so the caller has nothing to apply.
    EXPECT_FALSE(camera.update(lobby));

    ViewCamera::Frame editor = lobby;
    editor.editorMode = true;
    // The leftmost column and bottom row of a 1280 x 720 window, so both edges scroll at once: 0.8
    // on each axis for a 16 ms frame.
    editor.cursor = {0.0f, 719.0f};
    camera.anchorEditorAt({3.0f, -2.0f, 6.0f});
    const auto pose = camera.update(editor);
    ASSERT_TRUE(pose);
    const Vec3f anchor = camera.getEditorCameraAnchor();
    EXPECT_FLOAT_EQ(anchor.x, 3.0f - 0.8f);
    // Scrolling puts the anchor on height 0, although it was set at -2.
    EXPECT_FLOAT_EQ(anchor.y, 0.0f);
    EXPECT_FLOAT_EQ(anchor.z, 6.0f - 0.8f);
    EXPECT_EQ(pose->position, engine::vec3(anchor.x, anchor.z - 5.0f, 15.0f));
    EXPECT_EQ(pose->direction, engine::vec3(0.0f, 5.0f, -13.5f));
}

TEST_F(ViewCameraTest, FollowStaysFiniteAndLeadsInTheWalkingDirection) {
    struct Case {
        int direction;
        engine::vec3 lead;
    };
    for (const Case& c : {Case{0, {0.0f, 1.75f, 0.0f}}, Case{90, {1.75f, 0.0f, 0.0f}}}) {
        // Covers very short, ordinary and very long frames, since the size of a step must not make
        // the motion diverge.
        for (const int ms : {1, 16, 250}) {
            ViewCamera follow(map);
            follow.update(matchFrame(16.0f));
            // Far from the goal, then many steps of this length.
            for (int i = 0; i < 400; ++i) {
                follow.followTarget(ms, c.direction);
                const engine::vec3 applied = follow.getCameraAppliedPosition();
                ASSERT_TRUE(std::isfinite(applied.x) && std::isfinite(applied.y) && std::isfinite(applied.z))
                    << ms << " ms, step " << i;
            }
            // 400 steps of 250 ms cover 100 s, long enough to come to rest; at 1 ms they cover
            // only 0.4 s.
            if (ms == 250) {
                const engine::vec3 rest = follow.getCameraAppliedPosition() - follow.getCameraPosition();
                // The two pulls settle part of the way towards the lead, along it.
                EXPECT_NEAR(rest.cross(c.lead).length(), 0.0f, 1e-3f) << c.direction;
                // The cross product is also zero for an offset pointing backwards, so the positive
                // dot product is what fixes the direction.
                EXPECT_GT(rest.dot(c.lead), 0.0f) << c.direction;
                EXPECT_LT(rest.length(), 1.75f) << c.direction;
                EXPECT_GT(rest.length(), 0.1f) << c.direction;
            }
        }
    }
}

TEST_F(ViewCameraTest, WorldToScreen) {
    camera.reset();  // applied position (0, -10, 30)
    engine::mat4 projection;
    projection(3, 2) = -1.0f;  // w = -z of the camera-space point
    projection(3, 3) = 0.0f;
    // Moves the applied position to the origin. The point (0, -10, 20) becomes (0, 0, -10) with w
    // = 10, so it lands in the middle of the window at (640, 360).
    const engine::mat4 lookingDown = engine::mat4::translation({0.0f, 10.0f, -30.0f});
    const int width = 1280;
    const int height = 720;

    const engine::vec3 centre = camera.worldToScreen({0.0f, -10.0f, 20.0f}, projection, lookingDown, width, height, false);
    EXPECT_FLOAT_EQ(centre.x, 640.0f);
    EXPECT_FLOAT_EQ(centre.y, 360.0f);
    const engine::vec3 offScreen{-1000.0f, -1000.0f, -1000.0f};
    // Here z becomes 3.5 and w = -3.5, so the point is behind the camera.
    EXPECT_EQ(camera.worldToScreen({0.0f, 0.0f, 33.5f}, projection, lookingDown, width, height, false), offScreen);
    EXPECT_EQ(camera.worldToScreen({0.0f, -12.5f, 0.0f}, projection, lookingDown, width, height, false), offScreen);
    // At the camera's own height w is 0; the result is a zero vector, not a division by zero.
    EXPECT_EQ(camera.worldToScreen({0.0f, 0.0f, 30.0f}, projection, lookingDown, width, height, false),
              engine::vec3());
    EXPECT_EQ(camera.worldToScreen({0.0f, -10.0f, 20.0f}, projection, lookingDown, 0, 0, false), offScreen);
}

TEST_F(ViewCameraTest, ToWorldAxesGivesTheCellCentre) {
    const engine::vec3 centre = camera.toWorldAxes({3.2f, -0.1f, 7.9f});
    EXPECT_FLOAT_EQ(centre.x, 3.5f);
    // The cell is found by rounding down, not towards zero: -0.1 lies in cell -1, whose centre is
    // -0.5.
    EXPECT_FLOAT_EQ(centre.y, -0.5f);
    EXPECT_FLOAT_EQ(centre.z, 7.5f);
}

}  // namespace
