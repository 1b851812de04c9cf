/*
 * Turns one frame of input into a camera pose. Zoom is stepped first because both the editor and
 * the match placement add it to the camera height; the editor then pans an anchor, while the match
 * computes a wanted position and eases a second, applied position towards it. Game points are y up
 * and engine points z up, so y and z change places wherever one becomes the other. Outside the
 * editor and the match the zoom still moves, but no pose is returned.
 */
#include "view_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bridge.h"
#include "engine/vec4.h"

namespace {

constexpr engine::vec3 kStartDirection{0.0f, 0.25f, -1.0f};
constexpr float kWalkLead = 1.75f;
// Times kEditorStep this makes 1.75 units of zoom for one wheel step.
constexpr float kWheelScale = 35.0f;
constexpr engine::vec3 kOffScreen{-1000.0f, -1000.0f, -1000.0f};

// Moves `value` towards `goal` by `step` without passing it.
float approach(float value, float goal, float step) {
    return value < goal ? std::min(value + step, goal) : std::max(value - step, goal);
}

// One easing pull of `applied` towards `goal`, stronger the further away it is.
void pull(engine::vec3& applied, const engine::vec3& goal, float strength, int ms) {
    const engine::vec3 d = goal - applied;
    const float distance = d.length();
    if (distance >= 0.001f) {
        // The pull grows with the cube of the distance: at strength 0.0032 and 16 ms, a gap of 1
        // closes by about 5%, a gap of 2 by 41%. A factor above 1 passes the goal, and the 1.5 cap
        // limits that to half the gap, so a long frame cannot fling the camera away.
        applied += d * std::clamp(distance * distance * distance * strength * static_cast<float>(ms), 0.0f, 1.5f);
    }
}

}  // namespace

ViewCamera::ViewCamera(const bridge& map) : map(map) {}

std::optional<ViewCamera::Pose> ViewCamera::update(const Frame& frame) {
    stepZoom(frame);
    if (frame.editorMode) {
        return stepEditor(frame);
    }
    if (!frame.matchScreen) {
        return std::nullopt;
    }
    return stepMatch(frame);
}

void ViewCamera::stepZoom(const Frame& frame) {
    // Taken from the gap before this frame's input: 1% of it per millisecond, with a floor that
    // lets the last hundredth finish instead of shrinking forever.
    const float speed = std::max(std::fabs(zoom - zoomTarget) / 100.0f, 0.0001f);
    zoomTarget -= static_cast<float>(frame.wheel) * kEditorStep * kWheelScale;
    if (frame.startPressed) {
        // The start button toggles between the two ends: any zoomed-in target goes back to 0, and
        // 0 goes to zoomMin.
        zoomTarget = zoomTarget < 0.0f ? 0.0f : zoomMin;
    }
    // std::clamp requires zoomMin to be no greater than 0.
    zoomTarget = std::clamp(zoomTarget, zoomMin, 0.0f);
    zoom = approach(zoom, zoomTarget, speed * frame.ms);
}

ViewCamera::Pose ViewCamera::stepEditor(const Frame& frame) {
    const float step = kEditorStep * frame.ms;
    // The cursor pans only from the outermost pixels, so the far edge is width - 1; 16 ms moves
    // the anchor 0.8 units.
    if (frame.cursor.x <= 0.0f) {
        editorCameraAnchor.x -= step;
    } else if (frame.cursor.x >= static_cast<float>(frame.width - 1)) {
        editorCameraAnchor.x += step;
    }
    if (frame.cursor.y <= 0.0f) {
        editorCameraAnchor.z += step;
    } else if (frame.cursor.y >= static_cast<float>(frame.height - 1)) {
        editorCameraAnchor.z -= step;
    }
    cameraPosition = {editorCameraAnchor.x, editorCameraAnchor.z - 5.0f, editorCameraAnchor.y + 15.0f + zoom};
    return {cameraPosition, {0.0f, 5.0f, -13.5f}};
}

ViewCamera::Pose ViewCamera::stepMatch(const Frame& frame) {
    // Tilt starts in the last stretch of zoom: at -13 the target is 4, which brings the camera
    // from 5 units behind the player to 1.
    const float tiltTarget = zoom < -12.0f ? (zoom + 12.0f) / -1.0f * 4.0f : 0.0f;
    tilt = approach(tilt, tiltTarget, std::fabs(tilt - tiltTarget) / 100.0f * frame.ms * 2.0f);

    const Vec3f target = frame.target == map.getParkingPoint() ? baseCorner(frame.ownTeam) : frame.target;
    cameraPosition = {target.x, target.z - 5.0f + tilt, target.y + 15.0f + zoom};
    followTarget(static_cast<int>(frame.ms), frame.lastDirection);
    // While the zoom is moving, easing would lag behind it, so the applied position snaps to the
    // computed one. This relies on approach() landing exactly on zoomTarget; otherwise the follow
    // easing would never take over again.
    if (zoom != zoomTarget) {
        cameraAppliedPosition = cameraPosition;
    }
    return {cameraAppliedPosition, {0.0f, 5.0f, -15.0f - zoom + 1.5f}};
}

Vec3f ViewCamera::baseCorner(int ownTeam) const {
    const int halfWidth = map.getWidth() / 2;
    const int halfDepth = map.getDepth() / 2;
    const auto size = static_cast<float>(map.getCellSize());
    // Team 2 gets the negative corner, any other value the positive one. With 40 cells of size 10,
    // x is (20 - 4) * 10 = 160 or -160.
    const int sign = ownTeam == 2 ? -1 : 1;
    return {static_cast<float>(sign * (halfWidth - 4)) * size, 8.0f * size,
            static_cast<float>(sign * (halfDepth - 4)) * size};
}

void ViewCamera::followTarget(int ms, int lastDirection) {
    engine::vec3 goal = cameraPosition;
    if (lastDirection >= 0) {
        // Direction 0 leads along +y and 90 along +x in engine axes.
        const double angle = (lastDirection + 90) * std::numbers::pi / 180.0;
        goal += engine::vec3(static_cast<float>(-std::cos(angle)), static_cast<float>(std::sin(angle)), 0.0f)
                    .normalize() *
                kWalkLead;
    }
    // The first pull is 16 times stronger than the second, so while walking the camera settles
    // where they balance, about a third of kWalkLead ahead. Without a direction both pull to the
    // same point.
    pull(cameraAppliedPosition, cameraPosition, 0.0032f, ms);
    pull(cameraAppliedPosition, goal, 0.0002f, ms);
}

// Sets both positions, so no easing from the old place follows; zoom and tilt keep their values.
ViewCamera::Pose ViewCamera::reset() {
    cameraPosition = kStartPosition;
    cameraAppliedPosition = kStartPosition;
    return {cameraAppliedPosition, kStartDirection};
}

void ViewCamera::anchorEditorAt(const Vec3f& target) {
    editorCameraAnchor = target;
    editorCameraAnchor.y = std::max(editorCameraAnchor.y, 0.0f);
}

engine::vec3 ViewCamera::worldToScreen(const engine::vec3& point, engine::mat4 projection,
                                       const engine::mat4& inverseWorld, int width, int height,
                                       bool editorMode) const {
    // Must be the position the current regime returned as its pose, or points would be rejected
    // against the wrong camera.
    const engine::vec3& camera = editorMode ? cameraPosition : cameraAppliedPosition;
    if (point.z > camera.z + 3.0f || point.y < camera.y - 2.0f || width <= 0 || height <= 0) {
        return kOffScreen;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Corrects for the window's aspect; the matrix is taken by value, so the caller's copy stays
    // unscaled.
    projection(0, 0) *= h / w;
    const engine::vec4 clip = projection * inverseWorld * engine::vec4(point, 1.0f);
    if (clip.w == 0.0f) {
        return {};
    }
    // Maps -1..1 to pixels with y flipped: in a 1600 by 900 window, 0.5 and 0.5 give 1200 and 225.
    return {w * (0.5f + clip.x / clip.w * 0.5f), h * (0.5f - clip.y / clip.w * 0.5f), 0.0f};
}

engine::vec3 ViewCamera::toWorldAxes(const engine::vec3& point) const {
    const Vec3f cell = map.snapToCell({point.x, point.z, point.y});
    return {cell.x, cell.z, cell.y};
}
