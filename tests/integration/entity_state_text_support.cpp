/*
 * Turns entity values into the fields of a state text and wraps that text in an entity message.
 * Lengths are multiplied by 10 on the way, Messages joins the fields, and message() puts name,
 * team and kind in front. The argument order is the order on the wire, so moving a field shifts
 * those after it.
 */
#include "entity_state_text.h"

#include "messages.h"

namespace {

// Positions and the like travel times 10.
float wire(float value) {
    return value * 10.0f;
}

}  // namespace

std::string EntityStateText::character(const Character& c) {
    // The stats are joined first and go in last, as a single field with slashes inside.
    return Messages().build(wire(c.position.x), wire(c.position.y), wire(c.position.z), c.facing, c.aimAngle,
                            wire(c.velocity.x), wire(c.velocity.y), wire(c.velocity.z), c.moving, c.state,
                            c.action, c.model, c.scale, stats(c.stats));
}

std::string EntityStateText::tower(const Vec3f& position, bool firing, const std::string& model, float scale,
                                   const std::vector<int>& values) {
    return Messages().build(wire(position.x), wire(position.y), wire(position.z), firing, model, scale,
                            stats(values));
}

std::string EntityStateText::towerCore(const Vec3f& position, const std::string& holder,
                                       const std::string& model, float scale,
                                       const std::vector<int>& values) {
    return Messages().build(wire(position.x), wire(position.y), wire(position.z), holder, model, scale,
                            stats(values));
}

std::string EntityStateText::nexus(const Vec3f& position, const std::string& model, float scale,
                                   const std::vector<int>& values) {
    return Messages().build(wire(position.x), wire(position.y), wire(position.z), model, scale,
                            stats(values));
}

std::string EntityStateText::projectile(const Projectile& p) {
    // Start, curve and speed are scaled, while times, angles and scale go out unchanged: the
    // default speed of 0.5 is sent as 5.
    return Messages().build(wire(p.start.x), wire(p.start.y), wire(p.start.z), wire(p.curve), wire(p.speed),
                            p.turnWithHeading, p.spiral, p.vertical, p.heading, p.angle, p.maxFlightTime,
                            p.effect, p.scale, p.flightTime, p.stopped, p.volleySize);
}

std::string EntityStateText::message(const std::string& name, int team, int kind, const std::string& state) {
    // Name "shot1", team 2 and kind 2 give "xshot1_2_2_." before the state.
    return "x" + Messages().build(name, team, kind) + "." + state + "*";
}

std::string EntityStateText::stats(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        // {500, 400} becomes "500/400/", and an empty list gives an empty text.
        text += std::to_string(value) + "/";
    }
    return text;
}
