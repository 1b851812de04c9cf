#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "entity.h"
#include "messages.h"

// The entity object the game state owns and the view shows: the common state
// with its accessors, the stat list, the animation-state latch, the plain
// state text and the local physics of walking characters.
class EntityClient : public Entity {
  public:
    using Clock = std::chrono::steady_clock;

    // A finished entity with this lifetime is only ever removed by force.
    static constexpr int kPermanentLifetime = 999999998;

    EntityClient(std::string name, int team);

    void updatePhysics(Vec3f& serverPosition, int milliseconds) override;
    void updateMovement(Vec3f& serverPosition, int milliseconds, bool flag) override;
    // Applies one state text of the server; the plain layout of kinds without a class.
    virtual void setData(std::string_view text);

    // Held by the main thread while it steps and reads this entity.
    std::mutex& getLock() { return lock; }

    void setMap(bridge& voxelMap) { map = &voxelMap; }

    // Stats. A stat the list does not hold reads as 0 (ratios) or -1 (values).
    // Fills the stats from "max/current/" pairs; false, and nothing changed, for
    // a token that is not a number or a last value without its "/".
    bool parseStats(std::string_view text);
    float getStatRatio(int index) const;
    // Moves the shown value one step toward the current one, then its ratio.
    float getShownStatRatio(int index);
    int getStatMax(int index) const;
    int getStatCurrent(int index) const;
    int getStatCount() const { return static_cast<int>(stats.size()); }
    void setStat(int index, int max, int current);

    // Animation state and life cycle.
    // A "y" latches until updateAnimationState has run; "x" never replaces "j".
    void setAnimationState(std::string_view animation);
    // Once a frame: true when the animation state changed since the last call.
    bool updateAnimationState();
    void land() { setAnimationState("y"); }
    void setDead(bool flag);
    void setUpdated(bool flag);
    Clock::time_point getUpdatedAt() const { return updatedAt; }
    int msSinceUpdate(Clock::time_point now = Clock::now()) const;
    // True once per change of the action text.
    bool isText2Changed();

    // One frame of local motion.
    void updateFrame(int milliseconds);
    // Puts the point on the ground below it when that is within a dash-scaled
    // fifth of a cell; otherwise prints the distance and leaves it.
    bool snapToGround(Vec3f& point);

    const std::string& getName() const { return name; }
    int getTeam() const { return team; }
    Vec3f getPosition() const { return position; }
    void setPosition(const Vec3f& point) { position = point; }
    Vec3f getRenderPosition() const { return renderPosition; }
    void setRenderPosition(const Vec3f& point) { renderPosition = point; }
    Vec3f getVelocity() const { return velocity; }
    void setVelocity(const Vec3f& value) { velocity = value; }
    Vec3f getMomentum() const { return momentum; }
    void setMomentum(const Vec3f& value) { momentum = value; }
    void setAuxVector(const Vec3f& value) { auxVector = value; }
    int getFacing() const { return facing; }
    void setFacing(int degrees) { facing = degrees; }
    int getAimAngle() const { return aimAngle; }
    void setAimAngle(int degrees) { aimAngle = degrees; }
    bool getStateFlag() const { return stateFlag; }
    void setStateFlag(bool moving) { stateFlag = moving; }
    const std::string& getState() const { return state; }
    void setState(std::string_view letter) { state = letter; }
    const std::string& getText2() const { return text2; }
    void setText2(std::string_view text) { text2 = text; }
    void setText2Copy(std::string_view text) { text2Copy = text; }
    const std::string& getAnimationState() const { return animationState; }
    const std::string& getModel() const { return model; }
    void setModel(std::string_view name) { model = name; }
    float getScale() const { return scale; }
    void setScale(float value) { scale = value; }
    float getBodyHeight() const { return bodyHeight; }
    void setBodyHeight(float height) { bodyHeight = height; }
    float getGravityScale() const { return gravityScale; }
    void setGravityScale(float factor) { gravityScale = factor; }
    void setAirTime(float milliseconds) { airTime = milliseconds; }
    float getDashTimer() const { return dashTimer; }
    void setDashTimer(float milliseconds) { dashTimer = milliseconds; }
    void setWallFriction(float factor) { wallFriction = factor; }
    bool isDead() const { return dead; }
    bool isUpdated() const { return updated; }
    bool isFinished() const { return finished; }
    void setFinished(bool flag) { finished = flag; }
    int getLifetime() const { return lifetime; }
    void setLifetime(int milliseconds) { lifetime = milliseconds; }
    bool isRespawned() const { return respawned; }
    void setRespawned(bool flag) { respawned = flag; }
    void addProbe(const Vec3f& offset) { probes.push_back(offset); }

  protected:
    // Whether a parsed state text may be applied: its field count matched and
    // every value is in range. A refused text is logged once and still counts
    // as naming the entity.
    bool acceptState(Messages::FieldListStatus status, bool valuesInRange);
    // Bounds of received world values (positions, velocities, speeds, scales)
    // and of received times, so that no later step overflows.
    static bool isWorldValue(float value);
    static bool isWorldPoint(float x, float y, float z);
    static bool isTimeValue(float milliseconds);
    static bool isAngle(int degrees);
    static bool isStatsText(std::string_view text);
    // The server's velocity rule: the received vector (still times 10) is
    // compared with the stored one; a new non-zero vector is also the momentum.
    void applyVelocity(float x, float y, float z);
    // The closing fields of most layouts: model, scale and stats; then the
    // entity counts as named.
    void applyAppearance(std::string_view newModel, float newScale, std::string_view statsText);
    int latencyEstimate() const;
    bool isParked(const Vec3f& point) const;

    std::vector<Vec3f> probes;
    float airTime = 0.0f;
    float lastDrop = 0.0f;
    Messages messages;
    int lifetime = 0;
    Vec3f renderPosition;
    Vec3f momentum;
    float dashTimer = 0.0f;
    float dashCooldownLength = 250.0f;
    float dashCooldown = 0.0f;
    bool dead = false;
    bool updated = false;
    std::string previousAnimationState = "x";
    std::string animationState = "x";
    std::string lastText2 = "x";
    std::string text2Copy = "x";
    bool landingLatch = false;
    Clock::time_point updatedAt{};
    float wallFriction = 0.0f;
    bool respawned = false;

  private:
    // World units per millisecond, from stat 3; 0 without one.
    float walkingSpeed() const;
    void convergeOnServer(const Vec3f& target, int milliseconds, float speed, bool moving);
    void fallAndSlide(int milliseconds, float speed, bool moving);
    bool isBlocked(const Vec3f& point) const;

    std::mutex lock;
};
