#pragma once

#include <string>
#include <vector>

#include "vec3f.h"

// The state texts the game server sends for each kind of entity, field by
// field, and the entity message that carries one. Positions, velocities and a
// projectile's curve and speed are given in world units and travel times 10.
class EntityStateText {
  public:
    struct Character {
        Vec3f position;
        int facing = 0;
        int aimAngle = -1;
        // World units per 100 ms.
        Vec3f velocity;
        bool moving = false;
        // "x" none, "r" running, "j" jumping, "e" dashing, "y" landing, "d" dead.
        std::string state = "x";
        std::string action = "x";
        std::string model = "anime01";
        float scale = 1.0f;
        std::vector<int> stats = {100, 100, 100, 100, 100, 100, 50, 50};
    };
    struct Projectile {
        Vec3f start;
        float curve = 0.0f;
        // World units per millisecond.
        float speed = 0.5f;
        bool turnWithHeading = false;
        bool spiral = false;
        bool vertical = false;
        int heading = 0;
        int angle = 0;
        float maxFlightTime = 2000.0f;
        std::string effect = "particlesRed";
        float scale = 1.0f;
        float flightTime = 0.0f;
        bool stopped = false;
        int volleySize = 1;
    };

    static std::string character(const Character& character);
    static std::string tower(const Vec3f& position, bool firing, const std::string& model, float scale,
                             const std::vector<int>& stats);
    static std::string towerCore(const Vec3f& position, const std::string& holder, const std::string& model,
                                 float scale, const std::vector<int>& stats);
    static std::string nexus(const Vec3f& position, const std::string& model, float scale,
                             const std::vector<int>& stats);
    static std::string projectile(const Projectile& projectile);

    // "x" name_team_kind_ "." state "*".
    static std::string message(const std::string& name, int team, int kind, const std::string& state);
    // Max/current pairs, each number followed by "/".
    static std::string stats(const std::vector<int>& values);
};
