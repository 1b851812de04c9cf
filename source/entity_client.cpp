/*
 * Applies the server's state texts to an entity and moves its shown position between them. A text
 * is parsed and checked as a whole before setData writes to the fields; position then holds the
 * server's word, while renderPosition is what the local motion changes. Each updateFrame first
 * runs updatePhysics, which jumps or converges toward the server and handles falling, then
 * updateMovement, which walks on the ground. The animation state feeds back into this motion:
 * entering or leaving "e" sets the dash timers, and "d" stops it.
 */
#include "entity_client.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

#include "bridge.h"
#include "console_output.h"
#include "separated_list.h"

namespace {

// Received world values travel times 10; beyond a million world units nothing
// is on the map, and every product of the motion steps stays finite.
constexpr float kMaxReceivedWorldValue = 1e7f;
constexpr float kMaxTimeMs = 1e12f;
// Angles are negated and offset before they are wrapped.
constexpr int kMaxDegrees = 1000000;
constexpr double kPi = 3.141592653589793;
// In world units per square millisecond, multiplied by the squared air time without a factor of
// one half: at gravity scale 1, 1000 ms gives a drop of -9.81.
constexpr float kGravity = -9.81e-6f;
// Closer than this on every axis, the shown position counts as arrived.
constexpr float kConvergedDistance = 0.0015f;
constexpr float kFallenOutHeight = -250.0f;
constexpr float kDashLengthMs = 250.0f;

float radians(double degrees) {
    return static_cast<float>(degrees * kPi / 180.0);
}

// Moves `value` toward `target` by `step` (it may pass the target).
float stepToward(float value, float target, float step) {
    // Equal values take the minus branch, so the caller has to pass a step of 0 for them.
    return value < target ? value + step : value - step;
}

}  // namespace

EntityClient::EntityClient(std::string name, int team) : Entity(std::move(name), team) {}

void EntityClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0, ax = 0, ay = 0, az = 0, newScale = 0;
    int newFacing = 0;
    bool moving = false;
    std::string_view letter, action, newModel, statsText;
    const auto status = messages.parseFields(text, x, y, z, newFacing, vx, vy, vz, moving, letter, action, ax,
                                             ay, az, newModel, newScale, statsText);
    // One bad value refuses the whole text, so the fields below are never left half old and half
    // new.
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldPoint(vx, vy, vz) && isWorldPoint(ax, ay, az) &&
                                 isWorldValue(newScale) && isStatsText(statsText))) {
        return;
    }
    position = Vec3f{x, y, z} / 10.0f;
    facing = newFacing;
    // Passed still times 10, as applyVelocity does the division itself.
    applyVelocity(vx, vy, vz);
    stateFlag = moving;
    state = letter;
    // May leave the animation as it is, for example while a landing is latched, so state and
    // animationState can differ.
    setAnimationState(letter);
    text2 = action;
    auxVector = Vec3f{ax, ay, az} / 10.0f;
    applyAppearance(newModel, newScale, statsText);
}

// The text is checked in full first, so a bad token cannot leave the list half changed.
// "100/80/50/40/" gives stat 0 a maximum of 100 and a current value of 80, and stat 1 the values
// 50 and 40. Stats past the last pair keep their values.
bool EntityClient::parseStats(std::string_view text) {
    if (!isStatsText(text)) {
        return false;
    }
    SeparatedList tokens(text, '/');
    std::string_view token;
    int count = 0;
    int pendingMax = 0;
    while (tokens.next(token)) {
        ++count;
        int value = 0;
        // The result can be ignored: isStatsText has already read each token with the same
        // function.
        DecimalText::readStrictInt(token, value);
        // Odd tokens are maxima and wait for their partner; a maximum without one is dropped at
        // the end.
        if (count % 2 == 1) {
            pendingMax = value;
            continue;
        }
        // The fourth token ends the second pair: 4 / 2 - 1 = 1.
        const auto index = static_cast<std::size_t>(count / 2 - 1);
        // Stats the text names beyond the list are added without a name, so the index below is
        // valid.
        while (stats.size() <= index) {
            stats.push_back(EntityStat{"", static_cast<int>(stats.size()), 0, 0, -1});
        }
        stats[index].max = pendingMax;
        stats[index].current = value;
    }
    return true;
}

float EntityClient::getStatRatio(int index) const {
    // A maximum of 0 would divide by zero. The ratio is not clamped: 120 of 100 reads as 1.2.
    if (index < 0 || index >= getStatCount() || stats[static_cast<std::size_t>(index)].max == 0) {
        return 0.0f;
    }
    const EntityStat& stat = stats[static_cast<std::size_t>(index)];
    return static_cast<float>(stat.current) / static_cast<float>(stat.max);
}

// Each call changes the shown value by at most 1, so the bar's speed depends on how often this is
// called. A stat added with shown at -1 and a current value of 100 reads 0 on the first call, then
// climbs by 1 per call.
float EntityClient::getShownStatRatio(int index) {
    if (index < 0 || index >= getStatCount()) {
        return 0.0f;
    }
    EntityStat& stat = stats[static_cast<std::size_t>(index)];
    if (stat.shown < stat.current) {
        ++stat.shown;
    } else if (stat.shown > stat.current) {
        --stat.shown;
    }
    return stat.max == 0 ? 0.0f : static_cast<float>(stat.shown) / static_cast<float>(stat.max);
}

int EntityClient::getStatMax(int index) const {
    return index >= 0 && index < getStatCount() ? stats[static_cast<std::size_t>(index)].max : -1;
}

int EntityClient::getStatCurrent(int index) const {
    return index >= 0 && index < getStatCount() ? stats[static_cast<std::size_t>(index)].current : -1;
}

void EntityClient::setStat(int index, int max, int current) {
    // An unknown index is ignored; unlike parseStats, this does not grow the list.
    if (index < 0 || index >= getStatCount()) {
        return;
    }
    stats[static_cast<std::size_t>(index)].max = max;
    stats[static_cast<std::size_t>(index)].current = current;
}

void EntityClient::setAnimationState(std::string_view animation) {
    // Until updateAnimationState releases the latch, later letters are dropped, so a brief landing
    // is still seen once by the frame loop.
    if (landingLatch) {
        return;
    }
    if (animation == "y") {
        landingLatch = true;
    }
    // A server text with "x" arriving in mid-jump would otherwise cut the jump animation short.
    if (animation == "x" && animationState == "j") {
        return;
    }
    animationState = animation;
}

bool EntityClient::updateAnimationState() {
    // A copy, because releasing the latch may replace animationState. With "y" latched and state
    // "r", this call reports "y" and the next one reports "r".
    const std::string current = animationState;
    if (landingLatch) {
        landingLatch = false;
        setAnimationState(state);
    }
    if (current == previousAnimationState) {
        return false;
    }
    // Leaving the dash early drops what remains of its timer and starts the cooldown.
    if (previousAnimationState == "e") {
        dashTimer = 0.0f;
        dashCooldown = dashCooldownLength;
    }
    previousAnimationState = current;
    if (current == "e") {
        // The dash is shortened by the estimated latency: with an estimate of 60 ms, 190 ms
        // remain.
        dashTimer = kDashLengthMs - static_cast<float>(latencyEstimate());
    } else if (current == "d") {
        setDead(true);
    }
    // Called on the change alone, since setDead also clears momentum and air time, which would
    // stop a fall if done each frame.
    if (current != "d" && dead) {
        setDead(false);
    }
    return true;
}

// Dying and reviving both clear the motion, so neither continues an earlier fall or push.
void EntityClient::setDead(bool flag) {
    dead = flag;
    momentum = {};
    airTime = 0.0f;
    lastDrop = 0.0f;
}

void EntityClient::setUpdated(bool flag) {
    // Clearing the flag keeps the time of the last update.
    updated = flag;
    if (flag) {
        updatedAt = Clock::now();
    }
}

int EntityClient::msSinceUpdate(Clock::time_point now) const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - updatedAt).count();
    // An entity that was never updated counts from the clock's epoch, which can exceed an int; the
    // clamp keeps the narrowing defined. The result is negative when now lies before the update.
    return static_cast<int>(
        std::clamp<long long>(elapsed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool EntityClient::isText2Changed() {
    if (text2 == lastText2) {
        return false;
    }
    lastText2 = text2;
    return true;
}

// The order matters: updateMovement starts from the renderPosition that updatePhysics has just
// left.
void EntityClient::updateFrame(int milliseconds) {
    updatePhysics(position, milliseconds);
    updateMovement(position, milliseconds, false);
    updateHook1(milliseconds);
    updateHook2(milliseconds);
}

bool EntityClient::snapToGround(Vec3f& point) {
    if (map == nullptr) {
        return false;
    }
    const Vec3f ground{point.x, map->groundHeight(point), point.z};
    const float distance = bridge::distanceExact(point, ground);
    // With a cell size of 5 the reach is 1 without a dash, and 3 with 200 ms of dash left, since 1
    // + 200 * 0.01 = 3.
    const float reach = (1.0f + dashTimer * 0.01f) * static_cast<float>(map->getCellSize()) / 5.0f;
    if (distance <= reach) {
        point.y = ground.y;
        return true;
    }
    std::ostringstream line;
    // Keeps the decimal point whatever the program's global locale is.
    line.imbue(std::locale::classic());
    line << "DONT distance <" << distance << "\n";
    ConsoleOutput::write(line.str());
    return false;
}

// Convergence toward the server, then gravity, momentum and walls.
void EntityClient::updatePhysics(Vec3f& serverPosition, int milliseconds) {
    // Ahead of everything else, because the helpers below use map without checking it again.
    if (map == nullptr || isParked(serverPosition)) {
        return;
    }
    // A gap too large to smooth over, or a landing or revival, is taken over at once and ends this
    // frame's physics. It stands before the check for dead, so dead entities still follow such
    // jumps.
    if (bridge::distance(serverPosition, renderPosition) > 1.0f || state == "y") {
        renderPosition = serverPosition;
        return;
    }
    if (dead || gravityScale == 0.0f) {
        return;
    }
    const float speed = walkingSpeed();
    convergeOnServer(serverPosition, milliseconds, speed, stateFlag);
    fallAndSlide(milliseconds, speed, stateFlag);
}

// Walking and dashing on the ground; an aiming character stands.
void EntityClient::updateMovement(Vec3f& serverPosition, int milliseconds, bool flag) {
    (void)flag;
    if (map == nullptr || isParked(serverPosition) || dead || aimAngle >= 0) {
        return;
    }
    const Vec3f from = renderPosition;
    // Turns facing into the angle of the map's x axis: facing 90 gives 0 and moves along +x,
    // facing 0 gives -90 and moves along +z.
    const float theta = radians(static_cast<double>(facing) - 90.0);
    const float speed = walkingSpeed();
    if (!stateFlag && !(dashTimer > 0.0f)) {
        return;
    }
    // Vertical motion belongs to fallAndSlide, so a rising, falling or airborne character does not
    // walk here.
    if (velocity.y != 0.0f || !map->isOnGround(from)) {
        return;
    }
    const float ms = static_cast<float>(milliseconds);
    float left = dashTimer - ms;
    if (left < 0.0f) {
        // left + ms is the timer before this frame, so the cooldown starts just once, on the frame
        // the dash runs out: 10 ms left and a 16 ms frame give -6, and -6 + 16 = 10 is above 0.
        if (left + ms > 0.0f) {
            dashCooldown = dashCooldownLength;
        }
        left = 0.0f;
    }
    dashTimer = left;
    const bool dashing = dashTimer > 0.0f;
    // The dash slows as it runs out: 3 times walking speed with 200 ms left, 1.5 times with 50 ms.
    const float dashMul = 1.0f + dashTimer * 0.01f;
    const float m = dashing ? dashMul : 1.0f;
    const float dx = speed * std::cos(theta) * ms * m;
    const float dz = -speed * std::sin(theta) * ms * m;
    // The full step is tried first, then each axis alone, so a character running slantwise into a
    // wall slides along it. When all three fail it stays where it is.
    for (const Vec3f& offset : {Vec3f{dx, 0.0f, dz}, Vec3f{dx, 0.0f, 0.0f}, Vec3f{0.0f, 0.0f, dz}}) {
        Vec3f target = from + offset;
        if (map->tryStepMove(from, target, probes, dashMul, ms / 50.0f)) {
            renderPosition = target;
            return;
        }
    }
}

bool EntityClient::acceptState(Messages::FieldListStatus status, bool valuesInRange) {
    if (status == Messages::FieldListStatus::parsed && valuesInRange) {
        return true;
    }
    const char* reason = status == Messages::FieldListStatus::wrongFieldCount ? "wrong number of fields"
                                                                              : "value out of range";
    BW_LOG(log, "state of " + name + " refused: " + reason, logger::kWarning);
    setUpdated(true);
    return false;
}

bool EntityClient::isWorldValue(float value) {
    // NaN fails this comparison, so it is refused along with infinities and large values.
    return std::fabs(value) <= kMaxReceivedWorldValue;
}

bool EntityClient::isWorldPoint(float x, float y, float z) {
    return isWorldValue(x) && isWorldValue(y) && isWorldValue(z);
}

bool EntityClient::isTimeValue(float milliseconds) {
    return std::fabs(milliseconds) <= kMaxTimeMs;
}

bool EntityClient::isAngle(int degrees) {
    return degrees >= -kMaxDegrees && degrees <= kMaxDegrees;
}

bool EntityClient::isStatsText(std::string_view text) {
    SeparatedList tokens(text, '/');
    std::string_view token;
    int value = 0;
    while (tokens.next(token)) {
        if (!DecimalText::readStrictInt(token, value)) {
            return false;
        }
    }
    // Asked after the loop, when the whole text has been read.
    return !tokens.isMalformed();
}

void EntityClient::applyVelocity(float x, float y, float z) {
    const Vec3f received{x, y, z};
    if (received == velocity) {
        return;
    }
    velocity = received / 10.0f;
    // A zero vector stops the velocity but leaves the momentum, so a body in the air keeps
    // drifting.
    if (received != Vec3f{}) {
        momentum = velocity;
    }
}

void EntityClient::applyAppearance(std::string_view newModel, float newScale, std::string_view statsText) {
    model = newModel;
    scale = newScale;
    parseStats(statsText);
    setUpdated(true);
}

int EntityClient::latencyEstimate() const {
    return map == nullptr ? 0 : map->latency().estimate();
}

// An exact comparison: the position has to equal the parking point, not just lie near it.
bool EntityClient::isParked(const Vec3f& point) const {
    return map != nullptr && point == map->getParkingPoint();
}

float EntityClient::walkingSpeed() const {
    const int max = getStatMax(3);
    // A maximum of 50 gives 0.005 units per millisecond, or 5 per second. A missing stat reads as
    // -1 and must not become a backward speed.
    return max < 0 ? 0.0f : static_cast<float>(max) / 10000.0f;
}

// Moves each axis by itself toward the target, faster the wider the gap. The caller has made sure
// that map is set.
void EntityClient::convergeOnServer(const Vec3f& target, int milliseconds, float speed, bool moving) {
    Vec3f shown = renderPosition;
    const bool differs = std::fabs(shown.x - target.x) > kConvergedDistance ||
                         std::fabs(shown.y - target.y) > kConvergedDistance ||
                         std::fabs(shown.z - target.z) > kConvergedDistance;
    if (!differs) {
        return;
    }
    const float cell = static_cast<float>(map->getCellSize());
    const float ms = static_cast<float>(milliseconds);
    const bool near = map->isNearGround(shown, 0.01f * cell);
    dashCooldown = std::max(0.0f, dashCooldown - ms);
    float boost = 0.0f;
    if (near && (dashTimer > 0.0f || dashCooldown > 0.0f)) {
        // Speeds up the catching up around a dash. With the default lengths, a starting dash gives
        // (250 - 250 + 250 - 0) / 100 = 2.5, so the factor is 3.5; as the timer runs down to 0 the
        // boost nears 5.
        boost = (kDashLengthMs - dashTimer + dashCooldownLength - dashCooldown) / 100.0f;
    }
    // The gap at which an axis changes from proportional to slow steps: 0.005 when standing on the
    // ground, but 0.5 for a speed of 0.005 when moving. Air time widens it by 0.5 per 250 ms, so
    // corrections in the air stay gentler.
    const float base = !moving && !(airTime > 0.0f) ? 0.005f : speed * 100.0f;
    const float rate = base + airTime / 500.0f;
    const float factor = 1.0f + boost;
    for (auto axis : {&Vec3f::x, &Vec3f::y, &Vec3f::z}) {
        const float diff = std::fabs(shown.*axis - target.*axis);
        float step = 0.0f;
        if (diff > rate) {
            // With 16 ms, speed 0.005, factor 1 and a gap of 0.9, the step is 0.08 * (0.45 + 0.1)
            // = 0.044. Below a rate of 0.5 it would be 0.08 * 0.125 = 0.01.
            step = ms * speed * (diff / 2.0f + 0.1f) * factor;
        } else if (diff > kConvergedDistance) {
            step = ms * speed * (0.25f * rate) * factor;
        }
        shown.*axis = stepToward(shown.*axis, target.*axis, step);
    }
    // Near the ground the height comes from the map at the new x and z, so the feet follow the
    // terrain instead of the server's height.
    if (near) {
        shown.y = map->groundHeight(shown);
    }
    renderPosition = shown;
}

void EntityClient::fallAndSlide(int milliseconds, float speed, bool moving) {
    const float cell = static_cast<float>(map->getCellSize());
    // Upward momentum has to pass this check, or a jump could not leave the ground.
    if (map->isNearGround(renderPosition, 0.01f * cell) && !(momentum.y > 0.0f)) {
        return;
    }
    const float ms = static_cast<float>(milliseconds);
    dashTimer = std::max(0.0f, dashTimer - ms);
    const bool dashing = dashTimer > 0.0f;
    const float dashMul = 1.0f + dashTimer * 0.01f;
    Vec3f next = renderPosition;
    // A dash in the air suspends gravity and the air time, and moves forward even without the
    // server's moving flag.
    if (dashing) {
        moving = true;
    } else {
        airTime += ms;
        // The total drop since the fall began, so the step adds just its growth over lastDrop.
        // With 100 ms frames at gravity scale 1, the totals are -0.0981 and -0.3924, and the
        // second frame falls by 0.2943.
        const double drop = static_cast<double>(kGravity * gravityScale) * airTime * airTime;
        next.y += static_cast<float>(momentum.y * ms / 100.0f - lastDrop + drop);
        lastDrop = static_cast<float>(drop);
    }
    if (map->isInsideSolid(next)) {
        // The feet ran into something solid: the landing height is looked up from the last
        // position outside it, not from the point inside.
        next = renderPosition;
        next.y = map->groundHeight(next);
        renderPosition = next;
        momentum = {};
        lastDrop = 0.0f;
        land();
        airTime = 0.0f;
        return;
    }
    // The head met a ceiling: without this the upward momentum would keep pressing the body
    // against it.
    if (map->isInsideSolid(next + Vec3f{0.0f, bodyHeight, 0.0f})) {
        momentum.y = 0.0f;
    } else {
        renderPosition = next;
        // Far below the map the fall starts over, so air time and drop do not grow without end.
        if (next.y < kFallenOutHeight) {
            airTime = 0.0f;
            momentum = {};
            lastDrop = 0.0f;
            return;
        }
    }
    const float phi = radians(bridge::wrapAngle(facing, -90));
    // In the air a character steers at half its walking speed; a dash uses its full multiplier.
    const float walk = dashing ? dashMul : 0.5f;
    next.x += momentum.x * ms / 100.0f;
    if (moving) {
        next.x += speed * std::cos(phi) * ms * walk;
    }
    // x and z are tested one after the other, so a wall across one axis leaves the other free. The
    // blocked axis loses its momentum and the other is scaled by wallFriction; at its default of 0
    // that one stops too.
    if (isBlocked(next)) {
        momentum.x = 0.0f;
        momentum.z *= wallFriction;
    } else {
        renderPosition = next;
    }
    // Starts again from the accepted position, so a refused x step is not carried into the z test.
    next = renderPosition;
    next.z += momentum.z * ms / 100.0f;
    if (moving) {
        // Subtracted because z runs against the sine, as in updateMovement.
        next.z -= speed * std::sin(phi) * ms * walk;
    }
    if (isBlocked(next)) {
        momentum.z = 0.0f;
        momentum.x *= wallFriction;
        return;
    }
    renderPosition = next;
}

bool EntityClient::isBlocked(const Vec3f& point) const {
    // Feet and head are tested first; they suffice for a body shorter than a cell.
    if (map->isInsideSolid(point) || map->isInsideSolid(point + Vec3f{0.0f, bodyHeight, 0.0f})) {
        return true;
    }
    const float cell = static_cast<float>(map->getCellSize());
    if (bodyHeight < cell) {
        return false;
    }
    // A body of a cell or more also spans the cell boundaries between its feet and its head.
    const float lowBoundary = static_cast<float>(bridge::ceilFast(point.y / cell)) * cell;
    // With cell size 5, feet at 3 and height 8, the boundaries are ceil(0.6) * 5 = 5 and
    // floor(2.2) * 5 = 10, both inside the body from 3 to 11.
    const float highBoundary = static_cast<float>(bridge::floorFast((point.y + bodyHeight) / cell)) * cell;
    return map->isInsideSolid({point.x, lowBoundary, point.z}) ||
           map->isInsideSolid({point.x, highBoundary, point.z});
}
