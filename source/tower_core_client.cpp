/*
 * Moves a tower core after its holder and ends it when it scores. setData stores the reported
 * position and the holder's name; the drawn position is changed separately, by followHolder from
 * updatePhysics. The holder is looked up by name on each step, so a removed one leaves the core
 * where it is.
 */
#include "tower_core_client.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "bridge.h"
#include "entity_store.h"
#include "projectile_client.h"

namespace {

// Beyond this the core jumps to its holder instead of gliding.
constexpr float kJumpDistance = 100.0f;
constexpr float kFollowRate = 0.0015f;

}  // namespace

TowerCoreClient::TowerCoreClient(std::string name, int team, EntityStore& store)
    : TowerCore(std::move(name), team, std::string()), store(store) {
    lifetime = kPermanentLifetime;
}

void TowerCoreClient::updatePhysics(Vec3f&, int milliseconds) {
    followHolder(milliseconds);
}

void TowerCoreClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, newScale = 0;
    std::string_view holderText, newModel, statsText;
    const auto status = messages.parseFields(text, x, y, z, holderText, newModel, newScale, statsText);
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldValue(newScale) && isStatsText(statsText))) {
        return;
    }
    position = Vec3f{x, y, z} / 10.0f;
    // An unknown holder leaves the earlier name in place.
    if (const EntityClient* holder = store.findEntity(holderText)) {
        setHolder(*holder);
        BW_LOG(log, holder->getRenderPosition().toString(), logger::kDebug);
    }
    applyAppearance(newModel, newScale, statsText);
}

EntityClient* TowerCoreClient::getHolder() const {
    return holderName.empty() ? nullptr : store.findEntity(holderName);
}

void TowerCoreClient::followHolder(int milliseconds) {
    const EntityClient* holder = getHolder();
    if (holder == nullptr) {
        return;
    }
    const float cell = static_cast<float>(store.getMap().getCellSize());
    const Vec3f current = renderPosition;
    // Carried above a character's head; set into a tower or nexus.
    const float lift = holder->getType() == kCharacter ? 2.0f * cell : -cell;
    const Vec3f target = holder->getRenderPosition() + Vec3f{0.0f, lift, 0.0f};
    // After an arrival the two are equal, so a resting core returns here and the score check below
    // is not repeated.
    if (target == current) {
        return;
    }
    const float distance = bridge::distance(current, target);
    if (distance > kJumpDistance) {
        renderPosition = target;
        return;
    }
    if (distance > 0.0f) {
        const Vec3f direction = current.towards(target) / distance;
        // Distances under one cell count as a whole cell, so the glide does not slow down
        // endlessly near the end. The outer minimum keeps the step above zero when no time has
        // passed.
        const float step =
            std::max(std::max(distance, cell) * kFollowRate * static_cast<float>(milliseconds), kFollowRate);
        const Vec3f next = current + direction * step;
        // A step that would reach or pass the target fails this test, and the core lands exactly
        // on it below.
        if (bridge::distance(current, next) < distance) {
            renderPosition = next;
            return;
        }
    }
    renderPosition = target;
    const int holderKind = holder->getType();
    if ((holderKind == kTower || holderKind == kNexus) && holder->getTeam() != team) {
        spawnScoreEffect(*holder, target);
    }
}

void TowerCoreClient::spawnScoreEffect(const EntityClient& holder, const Vec3f& at) {
    const int holderTeam = holder.getTeam();
    auto effect =
        std::make_unique<ProjectileClient>("coreScore" + std::to_string(store.nextEffectId()), holderTeam);
    effect->setPosition(at);
    effect->setGravityScale(0.0f);
    if (holderTeam == 2) {
        effect->setModel("particlesBlueScore");
    } else if (holderTeam == 1) {
        effect->setModel("particlesRedScore");
    }
    effect->setFinished(true);
    store.addEntity(std::move(effect));
    // Replaces the permanent lifetime set in the constructor.
    lifetime = 0;
}
