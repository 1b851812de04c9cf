#pragma once

#include <optional>

#include "engine/mat4.h"
#include "engine/vec2.h"
#include "engine/vec3.h"
#include "vec3f.h"

class bridge;

// The camera's three regimes: edge scrolling in the map editor, a smoothed follow camera on
// the match screen, and zoom alone elsewhere (the lobby camera stays put). Positions are in
// engine axes; the targets are game points (y up).
class ViewCamera {
  public:
    static constexpr float kZoomMin = -13.0f;
    // Mouse-wheel zoom step and editor pan speed per millisecond.
    static constexpr float kEditorStep = 0.05f;

    // Where the match camera stands and looks.
    struct Pose {
        engine::vec3 position;
        engine::vec3 direction;
    };

    struct Frame {
        float ms = 0.0f;
        int wheel = 0;
        bool startPressed = false;
        bool editorMode = false;
        bool matchScreen = false;
        // Window pixels.
        engine::vec2 cursor;
        int width = 0;
        int height = 0;
        // The local player's position, or the map's parking point while it is not placed.
        Vec3f target;
        int ownTeam = 0;
        // Degrees of the last input's direction, -1 for none.
        int lastDirection = -1;
    };

    explicit ViewCamera(const bridge& map);

    // The zoom, then the regime's step. The pose the match camera takes, if it moves.
    std::optional<Pose> update(const Frame& frame);
    // Eases the applied position towards the computed one, leading in the walking direction.
    void followTarget(int ms, int lastDirection);
    // Back to the start of a match.
    Pose reset();
    // The editor's camera point starts at the player, never below the ground.
    void anchorEditorAt(const Vec3f& target);

    // Window pixels of an engine point, (-1000, -1000, -1000) when it is above or behind the
    // camera or the window has no size.
    engine::vec3 worldToScreen(const engine::vec3& point, engine::mat4 projection,
                               const engine::mat4& inverseWorld, int width, int height,
                               bool editorMode) const;
    // The centre of the map cell that holds an engine point, in engine axes.
    engine::vec3 toWorldAxes(const engine::vec3& point) const;

    float getZoom() const { return zoom; }
    float getZoomTarget() const { return zoomTarget; }
    float getZoomMin() const { return zoomMin; }
    void setZoomMin(float value) { zoomMin = value; }
    float getTilt() const { return tilt; }
    const engine::vec3& getCameraPosition() const { return cameraPosition; }
    const engine::vec3& getCameraAppliedPosition() const { return cameraAppliedPosition; }
    const Vec3f& getEditorCameraAnchor() const { return editorCameraAnchor; }

  private:
    static constexpr engine::vec3 kStartPosition{0.0f, -10.0f, 30.0f};

    void stepZoom(const Frame& frame);
    Pose stepEditor(const Frame& frame);
    Pose stepMatch(const Frame& frame);
    // The own team's corner of the map, for a player not yet placed.
    Vec3f baseCorner(int ownTeam) const;

    const bridge& map;
    engine::vec3 cameraPosition = kStartPosition;
    engine::vec3 cameraAppliedPosition = kStartPosition;
    Vec3f editorCameraAnchor;
    float zoom = 0.0f;
    float zoomTarget = 0.0f;
    float zoomMin = kZoomMin;
    float tilt = 0.0f;
};
