#pragma once

#include "projectile.h"

// The projectile as the client shows it: flown every frame along its path
// from the last state text's start point and flight time.
class ProjectileClient : public Projectile {
  public:
    ProjectileClient(std::string name, int team);

    void updatePhysics(Vec3f& serverPosition, int milliseconds) override;
    // Never walks.
    void updateMovement(Vec3f&, int, bool) override {}
    // The 16-field projectile state.
    void setData(std::string_view text) override;

    // One frame of flight: advances the time and places the shot on its path.
    void fly(int milliseconds);

    Vec3f getStartPoint() const { return startPoint; }
    void setStartPoint(const Vec3f& point) { startPoint = point; }
    float getSpeed() const { return speed; }
    void setSpeed(float unitsPerMs) { speed = unitsPerMs; }
    float getCurve() const { return curve; }
    void setCurve(float value) { curve = value; }
    int getAngle() const { return angle; }
    void setAngle(int degrees) { angle = degrees; }
    bool isTurnWithHeading() const { return turnWithHeading; }
    void setTurnWithHeading(int flag) { turnWithHeading = flag != 0; }
    bool isSpiral() const { return spiral; }
    void setSpiral(int flag) { spiral = flag != 0; }
    bool isVertical() const { return vertical; }
    void setVertical(bool flag) { vertical = flag; }
    void setMaxFlightTime(float milliseconds) { maxFlightTime = milliseconds; }
    bool isStopped() const { return stopped; }
    void stop() { stopped = true; }
    bool isChanged() const { return headingChanged; }
    void setChanged(bool flag) { headingChanged = flag; }
    int getVolleySize() const { return volleySize; }
    void setVolleySize(int count) { volleySize = count; }

  private:
    // The trigonometry of a path, which changes only with its facing, angle and curve kind.
    struct PathGeometry {
        int facing = 0;
        int angle = 0;
        bool curved = false;
        bool turnWithHeading = false;
        double cosAngle = 1.0;
        double sinAngle = 0.0;
        // Where a straight or curved path heads, and the sideways axis of a curve.
        Vec3f heading{0.0f, 0.0f, -1.0f};
        Vec3f side{-1.0f, 0.0f, 0.0f};
        bool valid = false;
    };

    // Advances the flight time of this frame, up to the maximum.
    float flightTime(int milliseconds);
    const PathGeometry& geometry();

    PathGeometry path;

    // The first flight step after creation keeps the received time.
    bool firstFrame = true;
    bool headingChanged = false;
    int volleySize = 1;
};
