/*
 * Computes a shot's place from its start point and flight time instead of adding up steps, so
 * rounding does not build up from frame to frame. setData stores the path and sets the time;
 * updatePhysics then runs fly, which takes the time from flightTime and the cached trigonometry
 * from geometry. Stopping freezes the time, and the next fly places the shot once more and sets
 * finished, which ends the updates.
 */
#include "projectile_client.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bridge.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The unit step of a direction angle in the (x, z) plane.
Vec3f directionOf(int degrees) {
    const double phi = bridge::wrapAngle(degrees, -90) * kRadiansPerDegree;
    return {static_cast<float>(std::cos(phi)), 0.0f, static_cast<float>(-std::sin(phi))};
}

}  // namespace

ProjectileClient::ProjectileClient(std::string name, int team) : Projectile(std::move(name), team) {
    lifetime = 1000;
}

void ProjectileClient::updatePhysics(Vec3f&, int milliseconds) {
    if (!finished) {
        fly(milliseconds);
    }
}

void ProjectileClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, newCurve = 0, newSpeed = 0, maxTime = 0, newScale = 0, elapsed = 0;
    bool turn = false, spiralPath = false, down = false, hasStopped = false;
    int heading = 0, pathAngle = 0, volley = 0;
    std::string_view effect;
    const auto status =
        messages.parseFields(text, x, y, z, newCurve, newSpeed, turn, spiralPath, down, heading, pathAngle,
                             maxTime, effect, newScale, elapsed, hasStopped, volley);
    // All fields were parsed into locals, so a refused text returns before the flight fields
    // change.
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldValue(newCurve) && isWorldValue(newSpeed) &&
                                 isTimeValue(maxTime) && isWorldValue(newScale) && isTimeValue(elapsed) &&
                                 isAngle(heading) && isAngle(pathAngle))) {
        return;
    }
    // Position, curve and speed arrive in tenths: 125 means 12.5. Scale and times are taken as
    // sent.
    startPoint = Vec3f{x, y, z} / 10.0f;
    position = startPoint;
    curve = newCurve / 10.0f;
    speed = newSpeed / 10.0f;
    turnWithHeading = turn;
    spiral = spiralPath;
    vertical = down;
    if (heading != facing) {
        headingChanged = true;
    }
    facing = heading;
    angle = pathAngle;
    maxFlightTime = maxTime;
    model = effect;
    scale = newScale;
    // A stopped shot rests exactly at the sent time. A flying one sent with 200 ms and a delay of
    // 40 ms goes on from 240.
    if (hasStopped) {
        stop();
        airTime = elapsed;
    } else {
        // The server's clock is ahead of what arrived by the one-way delay.
        airTime = elapsed + static_cast<float>(latencyEstimate());
    }
    volleySize = volley;
    setUpdated(true);
}

void ProjectileClient::fly(int milliseconds) {
    const double t = flightTime(milliseconds);
    const PathGeometry& shape = geometry();
    Vec3f point = startPoint;
    const double sign = angle >= 0 ? 1.0 : -1.0;
    const double along = speed * shape.cosAngle * t;
    float travelled = static_cast<float>(along);
    const double sideways = sign * 0.5 * curve * t * t;
    lastDrop = static_cast<float>(sideways);
    Vec3f heading = shape.heading;
    // With 3 units along, the radius is about 2, so the shot sits 1 unit out, turned by 30 + 180
    // degrees from its facing. At 0 along the radius is 1 and the shot is on its start point.
    if (spiral) {
        // The radius grows with the root of the distance while the heading turns with it.
        const double radius = bridge::fastSqrt(static_cast<float>(std::max(along + 1.0, 0.0)));
        const double inverse = radius > 0.0 ? std::min(1.0 / radius, 1.0) : 1.0;
        const double turned = facing + std::asin(inverse) / kRadiansPerDegree + 45.0 * (along + 1.0);
        heading = directionOf(static_cast<int>(std::fmod(turned, 360.0)));
        travelled = static_cast<float>(radius - 1.0);
    } else if (curve > 0.0f) {
        // The sideways launch speed works against the curve. With speed 0.02, angle 30 and curve
        // 0.00001, the offset is -10 + 5 = -5 at 1000 ms and back to 0 at 2000 ms.
        const double lateral = -(sign * speed * shape.sinAngle) * t + sideways;
        point = point + shape.side * static_cast<float>(lateral);
    }
    if (vertical) {
        point.y -= travelled;
    } else {
        point = point + heading * travelled;
    }
    position = point;
    renderPosition = point;
    if (stopped) {
        finished = true;
    }
}

const ProjectileClient::PathGeometry& ProjectileClient::geometry() {
    const bool curved = curve > 0.0f;
    // Only whether the path is curved belongs to the key; fly applies the curve's size itself.
    if (path.valid && path.facing == facing && path.angle == angle && path.curved == curved &&
        path.turnWithHeading == turnWithHeading) {
        return path;
    }
    const double alpha = std::fabs(static_cast<double>(angle)) * kRadiansPerDegree;
    path.facing = facing;
    path.angle = angle;
    path.curved = curved;
    path.turnWithHeading = turnWithHeading;
    path.cosAngle = std::cos(alpha);
    path.sinAngle = std::sin(alpha);
    path.valid = true;
    if (curved) {
        // A curve turns the heading by its angle and bends sideways from the
        // turned heading or from the facing.
        const int turned = bridge::wrapAngle(facing, -angle);
        path.heading = directionOf(turned);
        const double psi = bridge::wrapAngle(turnWithHeading ? turned : facing, -180) * kRadiansPerDegree;
        path.side = {static_cast<float>(std::cos(psi)), 0.0f, static_cast<float>(-std::sin(psi))};
    } else {
        // The side axis may be stale here, but fly reads it only for curved paths.
        path.heading = directionOf(facing);
    }
    return path;
}

float ProjectileClient::flightTime(int milliseconds) {
    if (firstFrame) {
        firstFrame = false;
    } else if (!stopped) {
        const float ms = static_cast<float>(milliseconds);
        // Time snaps to the maximum once less than 1 ms would remain: with a maximum of 500, 490 +
        // 16 gives 500.
        airTime = airTime + ms > maxFlightTime - 1.0f ? maxFlightTime : airTime + ms;
    }
    return airTime;
}
