#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entity_stat.h"
#include "entity_type.h"
#include "logger.h"
#include "vec3f.h"

class bridge;

// The state every entity of a match shares, and the operations each kind may
// override. Only the client twins of the kinds are ever created.
class Entity {
  public:
    Entity(std::string name, int team);
    virtual ~Entity() = default;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual int getType() const { return kPlainEntity; }
    virtual void attachToMap(bridge&) {}
    // Kept empty: a free slot of the family's operations.
    virtual void reservedHook() {}
    virtual void updatePhysics(Vec3f&, int) {}
    virtual void updateMovement(Vec3f&, int, bool) {}
    // Per-frame extension points after the motion; empty in every kind.
    virtual void updateHook1(int) {}
    virtual void updateHook2(int) {}

    // Appends a named stat at the end of the list.
    void addStat(std::string_view statName, int index, int current, int max);

  protected:
    bridge* map = nullptr;
    logger log;
    std::vector<EntityStat> stats;
    // World units per 100 ms, as the server last sent it.
    Vec3f velocity;
    std::string name;
    int team;
    Vec3f position{0.0f, 100.0f, 0.0f};
    Vec3f auxVector;
    int facing = 0;
    // -1: not aiming.
    int aimAngle = -1;
    // The server's "moving" flag.
    bool stateFlag = false;
    // "x" none, "r" run, "j" jump, "e" dash, "y" landing or revival, "d" dead.
    std::string state = "x";
    std::string text2 = "x";
    std::string model = "zzz";
    float scale = 1.0f;
    float bodyHeight = 1.0f;
    // 0 turns the local physics off.
    float gravityScale = 0.0f;
    bool finished = false;
    bool stopped = false;
};
