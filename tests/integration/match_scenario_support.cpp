/*
 * Records a match as plain data and turns it into timed steps. The chained calls only store
 * datagrams, entities, closing times and a frame range. build() then asks entityStates() for the
 * text of each frame, which goes through stateOf() and positionOn() for every entity present.
 * Since that work waits until build(), frames() may be called before or after the entities and
 * datagrams it covers. build() leaves the recorded data as it was and can be repeated.
 */
#include "match_scenario.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "entity_type.h"
#include "match_datagrams.h"

MatchScenario::MatchScenario(std::string key) {
    scenario.key = std::move(key);
}

MatchScenario& MatchScenario::player(const std::string& name, int team) {
    scenario.player = name;
    scenario.team = team;
    scenario.echoChat = true;
    return *this;
}

MatchScenario& MatchScenario::send(int at, const std::string& datagram) {
    sent.emplace_back(at, datagram);
    return *this;
}

MatchScenario& MatchScenario::send(int at, const std::vector<std::string>& datagrams) {
    for (const std::string& datagram : datagrams) {
        send(at, datagram);
    }
    return *this;
}

// The returned reference points into the entities vector and holds only until the next add(),
// which may move the elements. Callers use it at once to fill in what their kind needs beyond the
// common fields.
MatchScenario::Entity& MatchScenario::add(const std::string& name, int team, int kind,
                                          const std::string& model, std::vector<Waypoint> path) {
    Entity& entity = entities.emplace_back();
    entity.name = name;
    entity.team = team;
    entity.kind = kind;
    entity.model = model;
    entity.path = std::move(path);
    return entity;
}

MatchScenario& MatchScenario::character(const std::string& name, int team, const std::string& model,
                                        std::vector<Waypoint> path) {
    add(name, team, kCharacter, model, std::move(path));
    return *this;
}

MatchScenario& MatchScenario::tower(const std::string& name, int team, const Vec3f& position) {
    // A single waypoint is enough for something that stands still: positionOn() gives its place
    // for any moment.
    add(name, team, kTower, "turret", {{0, position}});
    return *this;
}

MatchScenario& MatchScenario::core(const std::string& name, int team, const Vec3f& position,
                                   const std::string& holder) {
    add(name, team, kTowerCore, team == 1 ? "turretRedCore" : "turretBlueCore", {{0, position}}).holder =
        holder;
    return *this;
}

MatchScenario& MatchScenario::nexus(const std::string& name, int team, const Vec3f& position) {
    add(name, team, kNexus, "nexus", {{0, position}});
    return *this;
}

MatchScenario& MatchScenario::projectile(const std::string& name, int team, int from, int to,
                                         const Vec3f& start, int heading) {
    Entity& shot =
        add(name, team, kProjectile, team == 1 ? "particlesRed" : "particlesBlue", {{from, start}});
    shot.from = from;
    shot.to = to;
    shot.heading = heading;
    return *this;
}

MatchScenario& MatchScenario::frames(int first, int last, int every) {
    firstFrame = first;
    lastFrame = last;
    // The loop in build() would not advance with a step of 0, so the step is at least 1.
    frameEvery = std::max(1, every);
    return *this;
}

MatchScenario& MatchScenario::closeAt(int at) {
    closes.push_back(at);
    return *this;
}

GameServerScenario MatchScenario::build() const {
    GameServerScenario built = scenario;
    std::vector<std::pair<int, std::string>> timeline;
    for (const auto& [at, datagram] : sent) {
        // firstFrame is -1 until frames() is called, which leaves datagrams as they were given.
        // With frames(300, 1500, 50), one sent at 1000 gets the states of 1000 appended, and one
        // at 200 does not. Passing the same time twice to entityStates() makes the window for
        // finished projectiles empty.
        const bool duringFrames = firstFrame >= 0 && at >= firstFrame && at <= lastFrame;
        // Only the frames report finished projectiles, so that each "a" goes out once.
        timeline.emplace_back(at, duringFrames ? datagram + entityStates(at, at) : datagram);
    }
    // Each frame reports the projectiles that ended after the previous frame and up to itself, so
    // the windows meet without overlapping. With a step of 50, an end at 700 is reported by the
    // frame at 700, and an end at 710 by the one at 750. An end after the last frame is not
    // reported.
    for (int at = firstFrame; firstFrame >= 0 && at <= lastFrame; at += frameEvery) {
        timeline.emplace_back(at, entityStates(at, at - frameEvery));
    }
    for (auto& [at, datagram] : timeline) {
        GameServerScenario::Step step;
        step.at = std::chrono::milliseconds(at);
        step.datagram = std::move(datagram);
        built.steps.push_back(std::move(step));
    }
    for (const int at : closes) {
        GameServerScenario::Step step;
        step.at = std::chrono::milliseconds(at);
        step.action = GameServerScenario::Step::Action::close;
        built.steps.push_back(std::move(step));
    }
    // Steps of the same moment keep the order they were given in, the frame after the datagrams sent
    // then and the close last.
    std::stable_sort(built.steps.begin(), built.steps.end(),
                     [](const auto& left, const auto& right) { return left.at < right.at; });
    return built;
}

std::string MatchScenario::entityStates(int at, int since) const {
    std::string states;
    for (const Entity& entity : entities) {
        // A projectile is present from `from` up to, but not including, `to`: with 400 and 700 it
        // is still named at 650, and at 700 its "a" takes the place of the state. Other kinds are
        // present at every moment.
        if (entity.kind == kProjectile && (at < entity.from || at >= entity.to)) {
            if (entity.to > since && entity.to <= at) {
                states += MatchDatagrams::finished(entity.name);
            }
            continue;
        }
        states += EntityStateText::message(entity.name, entity.team, entity.kind, stateOf(entity, at));
    }
    return states;
}

std::string MatchScenario::stateOf(const Entity& entity, int at) const {
    Vec3f velocity;
    // positionOn() also fills in the velocity, which the character's state, facing and movement
    // are derived from.
    const Vec3f position = positionOn(entity.path, at, velocity);
    switch (entity.kind) {
        case kCharacter: {
            EntityStateText::Character character;
            character.position = position;
            character.velocity = velocity;
            // A change in height alone does not count as moving.
            character.moving = velocity.x != 0.0f || velocity.z != 0.0f;
            character.state = character.moving ? "r" : "x";
            // With x as the first argument the angle is measured from the z axis: walking along +z
            // gives 0, along +x 90 and along -x -90. A character that stands still has zero for
            // both and faces 0, whichever way it walked before.
            character.facing =
                static_cast<int>(std::lround(std::atan2(velocity.x, velocity.z) * 180.0 / std::numbers::pi));
            character.model = entity.model;
            return EntityStateText::character(character);
        }
        case kTower:
            return EntityStateText::tower(position, false, entity.model, 1.0f, {500, 500});
        case kTowerCore:
            return EntityStateText::towerCore(position, entity.holder, entity.model, 1.0f, {1, 1});
        case kNexus:
            return EntityStateText::nexus(position, entity.model, 1.0f, {2000, 2000});
        // add() is called with five kinds, so what remains here is a projectile. It sends its
        // fixed start and the time flown, not a moved position: for a flight from 400 to 700, the
        // moment 550 gives 150 of 300.
        default: {
            EntityStateText::Projectile shot;
            shot.start = position;
            shot.heading = entity.heading;
            shot.effect = entity.model;
            shot.maxFlightTime = static_cast<float>(entity.to - entity.from);
            shot.flightTime = static_cast<float>(at - entity.from);
            return EntityStateText::projectile(shot);
        }
    }
}

Vec3f MatchScenario::positionOn(const std::vector<Waypoint>& path, int at, Vec3f& velocity) {
    velocity = {};
    if (path.empty()) {
        return {};
    }
    // The path has to be in ascending order of time. A moment that falls exactly on a waypoint
    // belongs to the stretch that begins there.
    const auto next =
        std::find_if(path.begin(), path.end(), [at](const Waypoint& point) { return point.at > at; });
    // Besides holding the entity at its first waypoint, this makes sure that next - 1 exists
    // below.
    if (next == path.begin()) {
        return path.front().position;
    }
    if (next == path.end()) {
        return path.back().position;
    }
    const Waypoint& from = *(next - 1);
    // The span is above zero, because from.at <= at < next->at.
    const float span = static_cast<float>(next->at - from.at);
    const Vec3f step{next->position.x - from.position.x, next->position.y - from.position.y,
                     next->position.z - from.position.z};
    // World units per 100 ms, as the state text carries them.
    velocity = step * (100.0f / span);
    // From x = 2 at 300 to x = 12 at 1300, the moment 800 is 500 / 1000 of the way, which gives x
    // = 7. The velocity is then 10 * 100 / 1000 = 1.
    return from.position + step * (static_cast<float>(at - from.at) / span);
}
