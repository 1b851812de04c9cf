/*
 * Keeps the scene's nodes in step with the game's entities, one node per entity name. Each
 * syncEntities call walks the game's list by index, copies an entity's state into a Visit under
 * its lock, finds or makes its node, and places and turns it. With the lock released, the game may
 * remove the entity; otherwise a marker is made for the kinds that have one. Markers and core
 * counts are published after the walk, so nexus shields follow the counts of the frame before.
 * clearMatch returns the match state to its starting values.
 */
#include "entity_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "character_animator.h"
#include "console_output.h"
#include "control_characters.h"
#include "engine/game.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_skinned.h"
#include "entity_client.h"
#include "entity_type.h"
#include "game.h"
#include "model_file.h"
#include "path_name.h"
#include "projectile_client.h"

namespace {

// Model names and the node files they load. Skin models skip this table, since their file is the
// model name plus ".node".
constexpr std::array<ModelFile, 21> kModelFiles{{
    {"particlesNeutral", "particles_neutral.node"},
    {"particlesNeutralHit", "particles_neutral_hit.node"},
    {"particlesBlackHit", "black.node"},
    {"particlesRed", "particles_red_27.node"},
    {"particlesRedHit", "particles_red_hit_16.node"},
    {"particlesYellow", "particles_yellow_18.node"},
    {"particlesYellowHit", "particles_yellow_hit_6.node"},
    {"particlesBrown", "particles_brown_1.node"},
    {"particlesBrownHit", "particles_brown_hit_0.node"},
    {"particlesPurple", "particles_purple_3.node"},
    {"particlesPurpleHit", "particles_purple_hit_3.node"},
    {"particlesGreen", "particles_green_2.node"},
    {"particlesGreenHit", "particles_green_hit_3.node"},
    {"particlesBlue", "particles_blue_1.node"},
    {"particlesBlueHit", "particles_blue_hit_0.node"},
    {"turretRedCore", "turret_red_core_0.node"},
    {"turretBlueCore", "turret_blue_core_7.node"},
    {"particlesRedScore", "turret_red_flash_0.node"},
    {"particlesBlueScore", "turret_blue_flash_0.node"},
    {"deflect", "deflectParticles_0.node"},
    {"none", "none.node"},
}};

constexpr const char* kNoModelFile = "none.node";
constexpr float kMinScale = 0.01f;
constexpr float kMaxScale = 100.0f;
constexpr float kCharacterMarkerLift = 1.5f;
constexpr float kShieldTurnPerMs = 0.025f;
constexpr float kShieldPulsePerMs = 0.00045f;
constexpr float kCreationGain = 0.15f;

// A received scale the scene can show: finite and between 0.01 and 100.
float showableScale(float scale) {
    // Comparisons with NaN are false, so the clamp would let it through; infinities do end at a
    // limit.
    if (std::isnan(scale)) {
        return 1.0f;
    }
    return std::clamp(scale, kMinScale, kMaxScale);
}

bool isMarked(int kind) {
    return kind == kCharacter || kind == kTower || kind == kTowerCore || kind == kNexus;
}

}  // namespace

// The name and marker values are still needed after the lock is released and the entity may have
// been removed, hence the copies.
struct EntityScene::Visit {
    std::string name;
    int kind = 0;
    int team = 0;
    bool dead = false;
    Vec3f position;
    Vec3f render;
    float health = 0.0f;
    float second = 0.0f;
    int heading = 0;
    bool local = false;
    bool parked = false;
    engine::vec3 screen;
};

// The invisible material is fetched once here and shared by the aim canvas and the shield pivots,
// so the assets must be able to serve it when the scene is built.
EntityScene::EntityScene(Game& game, bridge& map, SceneAssets& assets, SceneSounds& sounds,
                         CharacterAnimator& animator, EntitySceneView& view)
    : game(game),
      map(map),
      assets(assets),
      sounds(sounds),
      animator(animator),
      view(view),
      invisibleMaterial(assets.getMaterial("invisible_new.mat")) {}

int EntityScene::getCoreCount(int team) const {
    const auto found = coreCounts.find(team);
    return found == coreCounts.end() ? 0 : found->second;
}

engine::NodePtr EntityScene::findEntityNode(const std::string& name) const {
    const auto found = entityNodes.find(name);
    return found == entityNodes.end() || !found->second.isValid() ? engine::NodePtr() : found->second;
}

std::vector<engine::NodePtr> EntityScene::getNexusShields(const std::string& name) const {
    const auto found = nexusShields.find(name);
    if (found == nexusShields.end()) {
        return {};
    }
    std::vector<engine::NodePtr> live;
    std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(live),
                 [](const engine::NodePtr& pivot) { return pivot.isValid(); });
    return live;
}

void EntityScene::stepShieldAnimation(int ms) {
    // 0.025 degrees per ms is 0.4 in a 16 ms frame and a full turn in 14.4 seconds. One
    // subtraction is enough as long as a frame is shorter than that.
    shieldAngle += static_cast<float>(ms) * kShieldTurnPerMs;
    if (shieldAngle >= 360.0f) {
        shieldAngle -= 360.0f;
    }
    const float step = static_cast<float>(ms) * kShieldPulsePerMs;
    // The pulse swings between about 0.9 and 1.1, roughly 444 ms each way. It may pass a limit by
    // part of a step, and the next call turns it back.
    if (shieldPulseGrowing) {
        if (shieldPulse < 1.1f) {
            shieldPulse += step;
        } else {
            shieldPulse -= step;
            shieldPulseGrowing = false;
        }
    } else if (shieldPulse <= 0.9f) {
        shieldPulse += step;
        shieldPulseGrowing = true;
    } else {
        shieldPulse -= step;
    }
}

void EntityScene::syncEntities(int ms) {
    stepShieldAnimation(ms);
    // Indexed by team number; slot 0 stays unused.
    int cores[3] = {0, 0, 0};
    building.clear();
    const std::string user = view.localUserName();
    const std::string followPoint = "-f" + user;
    const float cellSize = static_cast<float>(map.getCellSize());
    const engine::PlayerPtr camera = engine::Game::getPlayer();
    const float cameraZ = camera ? camera->getWorldPosition().z : 0.0f;

    for (int i = 0;; ++i) {
        EntityClient* entity = game.getEntity(i);
        if (entity == nullptr) {
            break;
        }
        Visit visit;
        engine::NodePtr node;
        {
            // The guard's block ends before removeEntity, so the lock is not held while the game
            // drops the entity.
            const std::lock_guard<std::mutex> guard(entity->getLock());
            visit.kind = entity->getType();
            // Runs before the reads below, so that they see the state of this frame.
            if (visit.kind == kCharacter || visit.kind == kProjectile || visit.kind == kTowerCore) {
                entity->updateFrame(ms);
            }
            visit.name = entity->getName();
            visit.team = entity->getTeam();
            visit.dead = entity->isDead();
            visit.position = entity->getPosition();
            visit.render = entity->getRenderPosition();
            if (visit.kind == kCharacter) {
                visit.health = entity->getStatRatio(1);
                entity->getShownStatRatio(1);
                visit.second = entity->getStatRatio(2);
            } else if (visit.kind == kTower || visit.kind == kNexus) {
                visit.health = entity->getStatRatio(1);
            }
            // A negative aim angle means there is no aim, and the facing direction is used
            // instead.
            visit.heading = entity->getAimAngle() >= 0 ? entity->getAimAngle() : entity->getFacing();
            visit.local = visit.name == user;

            // Must come before the animator calls: making a skin's node also creates the record
            // that findRecord looks for.
            node = nodeFor(*entity, visit);
            animator.animateCharacter(ms, *entity, node);
            if (const AnimationRecord* record = animator.findRecord(visit.name)) {
                // Footsteps start only on the change into running, not again on every running
                // frame.
                if (record->action == AnimationRecord::kRun && record->previousAction != AnimationRecord::kRun) {
                    sounds.startFootsteps(visit.name, node);
                } else if (record->action != AnimationRecord::kRun) {
                    sounds.stopFootsteps(visit.name);
                }
            }
            if (visit.kind == kProjectile) {
                // A changed projectile is shown at its start point for this one frame. Clearing
                // the flag lets the next frame use its render position again.
                if (auto* projectile = dynamic_cast<ProjectileClient*>(entity); projectile && projectile->isChanged()) {
                    visit.render = projectile->getStartPoint();
                    projectile->setChanged(false);
                }
            }
            // The map's height is y and the scene's is z, so the two swap, and the node is raised
            // by one cell. With cell size 2, render (3, 0, 5) becomes (3, 5, 2).
            const engine::vec3 shown(visit.render.x, visit.render.z, visit.render.y + cellSize);
            if (entity->isRespawned()) {
                // Off and on again at the new place, so that its effects start afresh there.
                node->setEnabled(false);
                node->setWorldPosition(shown);
                entity->setRespawned(false);
                node->setEnabled(true);
            } else {
                node->setWorldPosition(shown);
            }
            // After the node is placed, because new shield pivots take their position from it.
            if (visit.kind == kNexus) {
                updateShields(visit, node);
            }
            const engine::vec3 at = node->getWorldPosition();
            const float dz = cameraZ - at.z;
            const float lift = visit.kind == kCharacter ? kCharacterMarkerLift : 0.0f;
            // The point shifts in y with the camera's height above the node: 20 units give 0.5.
            // Characters get a further 1.5 upwards.
            visit.screen = view.worldToScreen(engine::vec3(at.x, at.y + 0.025f * dz, at.z + lift));

            if (visit.kind == kTowerCore) {
                // Also keeps the index inside the array; cores of other teams are not counted.
                if (visit.team == 1 || visit.team == 2) {
                    ++cores[visit.team];
                }
            } else if (visit.kind != kProjectile && visit.kind != kProjectileModifier && visit.kind != kCharacter) {
                // visit.render was read earlier, so a move of such an entity reaches its node on
                // the next frame.
                entity->setRenderPosition(visit.position);
            }
            turnNode(visit, node, ms);
            // Read again from the entity rather than from visit.render, so the assignment above
            // and not a projectile's start point counts.
            visit.parked = entity->getRenderPosition() == map.getParkingPoint();
            if (visit.local && visit.kind == kCharacter) {
                localParkedOrDead = visit.parked || visit.dead;
                cameraTarget = visit.render;
                if (listener.isValid()) {
                    listener->setParent(node);
                }
                lastAim = visit.heading;
            } else if (visit.kind == kProjectile && visit.name == followPoint && localParkedOrDead) {
                cameraTarget = Vec3f{visit.render.x, visit.render.y - cellSize, visit.render.z};
                if (listener.isValid()) {
                    listener->setParent(node);
                }
            }
        }
        if (game.removeEntity(i, entity, false)) {
            forgetEntity(visit.name, entity);
            // The list closes up after a removal: if entry 3 goes, the old entry 4 is now 3, and
            // stepping back keeps it from being skipped.
            --i;
            continue;
        }
        if (isMarked(visit.kind)) {
            building.push_back(makeMarker(visit));
            if (visit.local) {
                // Written only when the local entity is visited, so the last marker remains after
                // that entity is gone.
                localEntityMarker = building.back();
            }
        }
    }
    entityMarkers.swap(building);
    // Stored only after the walk, so getCoreCount never returns a half-counted frame.
    coreCounts[2] = cores[2];
    coreCounts[1] = cores[1];
}

// Tries the binding first, then the name, and only then makes a node. A new entity object with a
// known name therefore takes over the live node already there.
engine::NodePtr EntityScene::nodeFor(EntityClient& entity, const Visit& visit) {
    if (const auto bound = boundNodes.find(&entity);
        bound != boundNodes.end() && bound->second.isValid() && bound->second->getName() == visit.name) {
        return bound->second;
    }
    engine::NodePtr node = findEntityNode(visit.name);
    if (!node) {
        node = makeNodeFor(entity, visit);
    }
    boundNodes[&entity] = node;
    return node;
}

engine::NodePtr EntityScene::makeNodeFor(EntityClient& entity, const Visit& visit) {
    engine::NodePtr node = createEntityNode(entity);
    const std::string sound = SceneSounds::soundForEffect(entity.getModel());
    if (!sound.empty()) {
        float gain = 1.0f;
        if (visit.kind == kProjectile) {
            if (const auto* projectile = dynamic_cast<const ProjectileClient*>(&entity)) {
                // Shares the loudness across a volley: one projectile plays at 0.15 * 2 = 0.3,
                // each of four at 0.075. The lower bound of 1 prevents division by zero.
                gain = 2.0f / static_cast<float>(std::max(projectile->getVolleySize(), 1));
            }
        }
        sounds.playCreationSound(visit.name, node, sound, kCreationGain * gain);
    }
    if (visit.local) {
        bindLocalPlayer(entity, node);
    }
    if (animator.findRecord(visit.name) != nullptr && path_name::isSkinModelName(entity.getModel())) {
        animator.loadLayers(node, visit.name);
    }
    entityNodes[visit.name] = node;
    return node;
}

// Runs when the local player's node is made. Until then ownTeam is 0, so markers of teams 1 and 2
// count as enemies.
void EntityScene::bindLocalPlayer(EntityClient& entity, const engine::NodePtr& node) {
    if (aimCanvas.isValid()) {
        aimCanvas->deleteLater();
    }
    aimCanvas = engine::ObjectMeshStatic::create("../data/canvas.mesh");
    aimCanvas->setParent(node);
    aimCanvas->setPosition(engine::vec3(0.0f, 0.0f, 1.0f));
    // Set in world units after parenting, so the entity's own scale does not change the canvas
    // size of 64 by 64.
    aimCanvas->setWorldScale(engine::vec3(2.0f * kGridSize, 2.0f * kGridSize, 1.0f));
    // Invisible but open to intersection tests, so it can be hit without being seen.
    aimCanvas->setMaterial(invisibleMaterial, 0);
    aimCanvas->setIntersection(true, 0);
    aimCanvas->setEnabled(!view.isEditorOn());
    ownTeam = entity.getTeam();
    localNode = node;
    localEntity = &entity;
    // An existing listener is kept; syncEntities moves it to the right node on each visit of the
    // local character.
    if (!listener.isValid()) {
        listener = engine::PlayerActor::create();
        listener->setParent(node);
        engine::Game::setPlayerListener(listener);
    }
}

engine::NodePtr EntityScene::createEntityNode(EntityClient& entity) {
    const std::string& model = entity.getModel();
    engine::NodePtr node;
    if (path_name::isSkinModelName(model)) {
        node = assets.getNode(model + ".node", true);
        animator.createRecord(entity.getName(), model);
    } else {
        const char* file = ModelFile::find(kModelFiles, model);
        if (file == nullptr) {
            // The model name is escaped so that control characters in it do not reach the console
            // raw.
            ConsoleOutput::write("NODE REFERENCE for model <" + escapeControlCharacters(model) + "> NOT FOUND\n");
            file = kNoModelFile;
        }
        node = assets.getNode(file, true);
    }
    if (!node) {
        node = engine::NodeDummy::create();
    }
    node->setWorldScale(engine::vec3(showableScale(entity.getScale())));
    // nodeFor compares this name with the entity's; without it no binding would ever match.
    node->setName(entity.getName());
    return node;
}

void EntityScene::updateShields(const Visit& visit, const engine::NodePtr& node) {
    const char* file = visit.team == 2 ? "nexusShieldBlue.node" : visit.team == 1 ? "nexusShieldRed.node" : nullptr;
    if (file == nullptr) {
        return;
    }
    // The count is from the last finished walk, so a shield appears or goes one frame after its
    // core.
    const int wanted = getCoreCount(visit.team);
    std::vector<engine::NodePtr>& shields = nexusShields[visit.name];
    // Dead pivots must go before the count is compared, or they would stand in for shields that no
    // longer show.
    std::erase_if(shields, [](const engine::NodePtr& pivot) { return !pivot.isValid(); });
    const float cellSize = static_cast<float>(map.getCellSize());
    while (static_cast<int>(shields.size()) < wanted) {
        // The pivot is an unseen sphere at the nexus that carries the shield as its child, so
        // turning the pivot swings the shield around.
        engine::ObjectMeshSkinnedPtr pivot = engine::ObjectMeshSkinned::create("04_sphere.mesh");
        pivot->setIntersection(false, 0);
        pivot->setMaterial(invisibleMaterial, 0);
        // A pivot without a shield node is still added, so the loop ends even when the file cannot
        // be loaded.
        if (engine::NodePtr shield = assets.getNode(file, true)) {
            shield->setWorldParent(pivot);
        }
        // Set once, 1.5 cells below the node; later frames only turn and scale the pivot.
        pivot->setWorldPosition(node->getWorldPosition() - engine::vec3(0.0f, 0.0f, 1.5f * cellSize));
        shields.push_back(pivot);
        ConsoleOutput::write("add nexus shield\n");
    }
    while (static_cast<int>(shields.size()) > wanted) {
        shields.back()->deleteLater();
        shields.pop_back();
        ConsoleOutput::write("remove nexus shield\n");
    }
    // Also guards the division below against zero.
    if (shields.empty()) {
        return;
    }
    const int step = 360 / static_cast<int>(shields.size());
    for (std::size_t k = 0; k < shields.size(); ++k) {
        // Three shields stand 120 degrees apart. With shieldAngle at 130 they get 130, 250 and
        // 370, which wraps to 10.
        int angle = static_cast<int>(static_cast<float>(step) * static_cast<float>(k) + shieldAngle);
        if (angle >= 360) {
            angle -= 360;
        }
        shields[k]->setWorldRotation(engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), static_cast<float>(-angle)));
        shields[k]->setWorldScale(engine::vec3(shieldPulse, 1.0f, shieldPulse));
    }
}

void EntityScene::turnNode(const Visit& visit, const engine::NodePtr& node, int ms) {
    int current = static_cast<int>(node->getWorldRotation().getAngle(engine::vec3(0.0f, 0.0f, -1.0f)));
    // From 170 to a heading of -170 the difference is 340, which becomes -20. The negative sign
    // makes the angle grow, so a 16 ms frame turns it to 186.
    int diff = current - visit.heading;
    // The short way round, whichever side of +-180 the two lie on.
    if (std::abs(diff + 360) < std::abs(diff)) {
        diff += 360;
    } else if (std::abs(diff - 360) < std::abs(diff)) {
        diff -= 360;
    }
    // Characters turn at most one degree per ms and land exactly on the heading once it is within
    // reach. Other kinds snap to it at once.
    if (visit.kind == kCharacter && std::abs(diff) > ms) {
        current += diff > 0 ? -ms : ms;
    } else {
        current = visit.heading;
    }
    // Turning by -current about +z equals turning by current about -z, the axis the angle was read
    // about.
    node->setWorldRotation(engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), static_cast<float>(-current)));
}

EntityMarker EntityScene::makeMarker(const Visit& visit) const {
    // With cell size 2 the map is 64 wide, so a render x of 16 gives 0.25.
    const float mapSize = static_cast<float>(kGridSize * map.getCellSize());
    EntityMarker marker;
    marker.type = visit.kind;
    marker.mapX = visit.render.x / mapSize;
    marker.mapZ = visit.render.z / mapSize;
    marker.screenX = visit.screen.x;
    marker.screenY = visit.screen.y;
    marker.health = visit.health;
    marker.second = visit.second;
    marker.enemy = visit.team != ownTeam;
    // The zero-health rule is for towers alone; the other kinds are down only when dead.
    marker.down = visit.dead || (visit.kind == kTower && visit.health == 0.0f);
    marker.name = visit.name;
    marker.parked = visit.parked;
    return marker;
}

void EntityScene::deleteShields(std::vector<engine::NodePtr>& shields) {
    for (engine::NodePtr& pivot : shields) {
        if (pivot.isValid()) {
            pivot->deleteLater();
        }
    }
    shields.clear();
}

// The pointer serves only as a key and for comparison and is never dereferenced, since the entity
// may already be gone. The camera target and the local marker keep their last values.
void EntityScene::forgetEntity(const std::string& name, EntityClient* entity) {
    sounds.eraseEntity(name);
    if (const auto shields = nexusShields.find(name); shields != nexusShields.end()) {
        deleteShields(shields->second);
        nexusShields.erase(shields);
    }
    if (const auto found = entityNodes.find(name); found != entityNodes.end()) {
        if (found->second.isValid()) {
            found->second->deleteLater();
        }
        // Other entities of the name share the node; it stays alive until the frame ends.
        std::erase_if(boundNodes, [&found](const auto& bound) { return bound.second == found->second; });
        // Only after the bindings are cleared, because that step compares against this entry's
        // node.
        entityNodes.erase(found);
    }
    boundNodes.erase(entity);
    animator.eraseRecord(name);
    if (entity == localEntity) {
        localEntity = nullptr;
        localNode.clear();
    }
}

void EntityScene::clearMatch() {
    // The game's entities go too (forced): left in place, the next match would show them again.
    for (int i = 0; EntityClient* entity = game.getEntity(i);) {
        // The index moves on only when an entry stays, as a removal brings the next one to the
        // same place. forgetEntity is not needed here, since the maps are emptied as a whole
        // below.
        if (!game.removeEntity(i, entity, true)) {
            ++i;
        }
    }
    for (auto& [name, shields] : nexusShields) {
        deleteShields(shields);
    }
    nexusShields.clear();
    // Only the match's records go: the lobby's skin characters keep animating.
    for (auto& [name, node] : entityNodes) {
        if (node.isValid()) {
            node->deleteLater();
        }
        animator.eraseRecord(name);
    }
    entityNodes.clear();
    boundNodes.clear();
    sounds.clear();
    if (listener.isValid()) {
        listener->deleteLater();
    }
    listener.clear();
    aimCanvas.clear();
    // From here on the fields return to the initial values given in the class, so any new
    // per-match state needs its reset here too.
    localEntity = nullptr;
    localNode.clear();
    localParkedOrDead = false;
    ownTeam = 0;
    coreCounts.clear();
    entityMarkers.clear();
    localEntityMarker = EntityMarker{};
    cameraTarget = Vec3f{};
    lastAim = 0;
    shieldAngle = 0.0f;
    shieldPulse = 1.0f;
    shieldPulseGrowing = true;
}
