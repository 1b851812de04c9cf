#pragma once

#include <string>
#include <vector>

#include "entity_state_text.h"
#include "game_server_scenario.h"
#include "vec3f.h"

// Builds what the stand-in game server plays in a match: datagrams at given
// times, and from `frames` on one datagram per frame with the state of every
// entity visible then. Every datagram sent while frames run carries those
// states too, since the client parks each character a datagram does not name.
// Times are milliseconds after the key datagram.
class MatchScenario {
  public:
    struct Waypoint {
        int at = 0;
        Vec3f position;
    };

    explicit MatchScenario(std::string key);

    // The client's own character: its chat comes back under this name and team.
    MatchScenario& player(const std::string& name, int team);
    MatchScenario& send(int at, const std::string& datagram);
    // Several datagrams at once, in order (a map burst).
    MatchScenario& send(int at, const std::vector<std::string>& datagrams);
    // Walks straight from one waypoint to the next and stands at the ends.
    MatchScenario& character(const std::string& name, int team, const std::string& model,
                             std::vector<Waypoint> path);
    MatchScenario& tower(const std::string& name, int team, const Vec3f& position);
    MatchScenario& core(const std::string& name, int team, const Vec3f& position, const std::string& holder);
    MatchScenario& nexus(const std::string& name, int team, const Vec3f& position);
    // Appears at `from`, flies from `start` along `heading`, and ends with "a" at `to`.
    MatchScenario& projectile(const std::string& name, int team, int from, int to, const Vec3f& start,
                              int heading);
    MatchScenario& frames(int first, int last, int every);
    // Both ports close: the server has gone.
    MatchScenario& closeAt(int at);

    GameServerScenario build() const;

    // The entity messages of the moment `at`, and the "a" of every projectile that ended after
    // `since` and by `at`.
    std::string entityStates(int at, int since) const;

  private:
    struct Entity {
        std::string name;
        int team = 0;
        int kind = 0;
        std::string model;
        std::vector<Waypoint> path;
        std::string holder;
        // Projectiles: when they fly.
        int from = 0;
        int to = 0;
        int heading = 0;
    };

    Entity& add(const std::string& name, int team, int kind, const std::string& model,
                std::vector<Waypoint> path);
    std::string stateOf(const Entity& entity, int at) const;
    static Vec3f positionOn(const std::vector<Waypoint>& path, int at, Vec3f& velocity);

    GameServerScenario scenario;
    std::vector<Entity> entities;
    std::vector<std::pair<int, std::string>> sent;
    std::vector<int> closes;
    int firstFrame = -1;
    int lastFrame = -1;
    int frameEvery = 0;
};
