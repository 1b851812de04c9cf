/*
 * Moves a ring and an arrow to the objective the player should head for. While the target team has
 * cores, that is the nearest tower to the camera target, or also the nexus when the player's own
 * team is the target; once the cores are gone, it is the nexus. Each update recomputes everything
 * from the entities, locking one at a time and copying its position out for use after the lock is
 * released.
 */
#include "objective_indicator.h"

#include <mutex>
#include <utility>

#include "entity_client.h"
#include "entity_scene.h"
#include "entity_type.h"
#include "game.h"

namespace {

// Serves as both the starting distance and the mark for "nothing found", so a candidate 999 or
// more away is never chosen.
constexpr float kNoTarget = 999.0f;
constexpr float kTowerBaseDrop = -3.5f;
constexpr float kNexusBaseDrop = -1.5f;
constexpr float kAboveGround = 0.33f;

float flatDistance(const Vec3f& a, const Vec3f& b) {
    return bridge::distance(Vec3f{a.x, 0.0f, a.z}, Vec3f{b.x, 0.0f, b.z});
}

}  // namespace

ObjectiveIndicator::ObjectiveIndicator(Game& game, bridge& map, const EntityScene& entities,
                                       engine::NodeReferencePtr ring, engine::NodeReferencePtr arrow)
    : game(game),
      map(map),
      entities(entities),
      turretIndicator(std::move(ring)),
      turretArrowIndicator(std::move(arrow)) {}

void ObjectiveIndicator::clear() {
    ownTeamTargets = false;
    turretIndicator->setEnabled(false);
    turretArrowIndicator->setEnabled(false);
}

void ObjectiveIndicator::updateTargetIndicator() {
    const int ownTeam = entities.getOwnTeam();
    int targetTeam = ownTeam == 2 ? 1 : 2;
    bool nexusOpen = entities.getCoreCount(targetTeam) == 0;
    if (ownTeamTargets) {
        // In the search below, this lets the own nexus compete with the towers although its team
        // still has cores.
        targetTeam = ownTeam;
        nexusOpen = true;
    }
    const Vec3f& camera = entities.getCameraTarget();
    Vec3f target = map.getParkingPoint();
    float height = 0.0f;
    float flat = kNoTarget;

    if (entities.getCoreCount(targetTeam) != 0) {
        float best = kNoTarget;
        float lift = 0.0f;
        // The walk ends at the first index that gives null.
        for (int i = 0; EntityClient* entity = game.getEntity(i); ++i) {
            const std::lock_guard<std::mutex> guard(entity->getLock());
            const int kind = entity->getType();
            if ((kind != kTower && !(kind == kNexus && nexusOpen)) || entity->getTeam() != targetTeam ||
                entity->getStatCurrent(1) <= 0) {
                continue;
            }
            const Vec3f q = entity->getPosition();
            const float drop = kind == kTower ? kTowerBaseDrop : kNexusBaseDrop;
            // Measured from the lowered point, not the entity's own position: a tower at height 5
            // counts as being at 1.5.
            const float d = bridge::distance(Vec3f{q.x, q.y + drop, q.z}, camera);
            if (d < best) {
                best = d;
                target = q;
                lift = drop;
            }
        }
        // For that tower the ring lies at 5 - 3.5 + 0.33 = 1.83.
        height = target.y + lift + kAboveGround;
        // The engine's third coordinate is the height, so y and z change places here.
        turretIndicator->setWorldPosition(engine::vec3(target.x, target.z, height));
        // The exact comparison works because `best` is either the untouched constant or strictly
        // below it.
        turretIndicator->setEnabled(best != kNoTarget);
        flat = flatDistance(target, camera);
    } else {
        for (int i = 0; EntityClient* entity = game.getEntity(i); ++i) {
            const std::lock_guard<std::mutex> guard(entity->getLock());
            // Takes the first match in entity order without comparing distances.
            if (entity->getType() == kNexus && entity->getTeam() == targetTeam && entity->getStatCurrent(1) > 0) {
                target = entity->getPosition();
                flat = flatDistance(target, camera);
                break;
            }
        }
        height = target.y + kNexusBaseDrop + kAboveGround;
        turretIndicator->setWorldPosition(engine::vec3(target.x, target.z, height));
        turretIndicator->setEnabled(true);
    }

    // The distance ignores height, so a camera target above or below the objective does not bring
    // the arrow back.
    if (flat >= kArrowHideDistance) {
        // The cast drops the fraction: a yaw of 12.7 turns the arrow by -12 about the vertical
        // axis.
        const int yaw = static_cast<int>(bridge::yawBetween(camera.x, camera.z, target.x, target.z));
        turretArrowIndicator->setWorldPosition(engine::vec3(target.x, target.z, height));
        turretArrowIndicator->setWorldRotation(engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), static_cast<float>(-yaw)));
        turretArrowIndicator->setEnabled(true);
    } else {
        turretArrowIndicator->setEnabled(false);
    }
}
