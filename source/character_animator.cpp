/*
 * Keeps one AnimationRecord per entity name and turns the entity's state letter into layer frames
 * and weights on its skinned meshes. createRecord has to come before loadLayers, which fills in
 * the clip lengths, and animateCharacter blends only records marked as skinned. Within one call
 * startAction picks the action, the current and previous actions are blended, and then dash,
 * fading layers, airborne run and cast are laid on top. One layer index is shared by kLayers, the
 * record and the meshes, so their order must agree.
 */
#include "character_animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bridge.h"
#include "console_output.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_skinned.h"
#include "entity_config.h"
#include "game.h"

namespace {

struct LayerDefaults {
    const char* name;
    // Appended to the skin's model text to name the clip. JUMP and HIT_GROUND share a file and
    // differ only in their frame range.
    const char* suffix;
    int startFrame;
    // -1 stands for the whole clip; loadMeshLayers replaces it with the frame count the mesh
    // reports.
    int endFrame;
    float fps;
    // A held action locks the record when it starts, so no other action is chosen until the lock
    // is released.
    bool hold;
    float weight;
};

// The run clip's rate is the float just above 28.
const std::array<LayerDefaults, AnimationRecord::kLayerCount> kLayers{{
    {"IDLE", "_idle.anim", 0, -1, 20.0f, false, 1.0f},
    {"RUN", "_run.anim", 0, -1, std::nextafter(28.0f, 29.0f), false, 0.0f},
    {"JUMP", "_jump.anim", 10, 32, 30.0f, false, 0.0f},
    {"HIT_GROUND", "_jump.anim", 33, 40, 25.0f, true, 0.0f},
    {"DEATH", "_death.anim", 0, 109, 35.0f, true, 1.0f},
    {"DASH", "_dash.anim", 0, 21, 25.0f, false, 0.0f},
    {"CAST", "_cast.anim", 0, 31, 80.0f, false, 0.0f},
}};

// Upper limits for the overlay weights, kept below 1 so that the action underneath still
// contributes. A dash over a run gets half the usual limit.
constexpr float kDashCap = 0.75f;
constexpr float kDashCapRunning = 0.375f;
constexpr float kCastCapMoving = 0.75f;
constexpr float kCastCap = 0.5f;
constexpr float kAirborneRunShare = 0.5f;

// Rates are per second and ms is in milliseconds: 16 ms at 25 fps add 0.4 frames. Nothing wraps or
// clamps here, so a caller that needs a limit applies it itself.
void advance(AnimationLayer& layer, int ms) {
    layer.frame += layer.fps * static_cast<float>(ms) / 1000.0f;
}

// blendRate is weight per second: at a rate of 5, 20 ms change the weight by 0.1.
float blendStep(const AnimationLayer& layer, int ms) {
    return layer.blendRate * static_cast<float>(ms) / 1000.0f;
}

// A begun cycle is played to its end before the layer stops; a clip without frames has no cycle.
bool isMidCycle(const AnimationLayer& layer) {
    if (layer.endFrame <= 0) {
        return false;
    }
    // The fraction is cut off first: with 40 frames, 80.9 still counts as the start of a cycle and
    // 81.0 as inside one.
    return static_cast<int>(layer.frame) % layer.endFrame > 0;
}

// The skinned meshes of a skin node: the children of the dummy its reference holds.
void collectSkinnedMeshes(const engine::NodePtr& node, std::vector<engine::ObjectMeshSkinned*>& meshes) {
    // Cleared before the early returns, so a node without usable content leaves an empty list and
    // not the previous entity's meshes.
    meshes.clear();
    const engine::NodeReferencePtr reference = engine::NodeReference::cast(node);
    if (!reference) {
        return;
    }
    const engine::NodePtr& content = reference->getReference();
    if (!content || content->getType() != engine::Node::NODE_DUMMY) {
        return;
    }
    for (int i = 0; i < content->getNumChildren(); ++i) {
        if (const engine::ObjectMeshSkinnedPtr mesh = engine::ObjectMeshSkinned::cast(content->getChild(i))) {
            // The plain pointers do not keep the meshes alive, so the list must not be used after
            // the node's content has changed.
            meshes.push_back(mesh.get());
        }
    }
}

// Shows layer `layer` at its frame and weight, blended into the current action's layer.
void blendInto(const std::vector<engine::ObjectMeshSkinned*>& meshes, int target, int layer,
               const AnimationLayer& state, float weight) {
    for (engine::ObjectMeshSkinned* mesh : meshes) {
        mesh->setLayerFrame(layer, state.frame);
        mesh->setLayer(layer, true, weight);
        // The target is both a source and the destination, so each overlay builds on the ones
        // blended before it and the order of the calls matters.
        mesh->lerpLayer(target, target, layer, weight);
    }
}

}  // namespace

const char* CharacterAnimator::layerTitle(int layer) {
    if (layer < 0 || layer >= AnimationRecord::kLayerCount) {
        return "NONE";
    }
    return kLayers[static_cast<std::size_t>(layer)].name;
}

CharacterAnimator::CharacterAnimator(Game& game, bridge& map, SceneSounds& sounds, EntitySceneView& view)
    : game(game), map(map), sounds(sounds), view(view) {}

void CharacterAnimator::createRecord(const std::string& entityName, const std::string& model) {
    AnimationRecord record;
    for (std::size_t j = 0; j < kLayers.size(); ++j) {
        const LayerDefaults& defaults = kLayers[j];
        AnimationLayer& layer = record.layers[j];
        layer.startFrame = defaults.startFrame;
        layer.endFrame = defaults.endFrame;
        layer.fps = defaults.fps;
        layer.frame = static_cast<float>(defaults.startFrame);
        layer.weight = defaults.weight;
        layer.hold = defaults.hold;
        layer.file = model + defaults.suffix;
    }
    animationRecords[entityName] = std::move(record);
}

AnimationRecord* CharacterAnimator::findRecord(const std::string& entityName) {
    const auto found = animationRecords.find(entityName);
    // The pointer survives the adding of other records, as unordered_map does not move its
    // elements, but not eraseRecord for this name.
    return found == animationRecords.end() ? nullptr : &found->second;
}

void CharacterAnimator::loadLayers(const engine::NodePtr& node, const std::string& entityName) {
    AnimationRecord* record = findRecord(entityName);
    if (record == nullptr) {
        return;
    }
    collectSkinnedMeshes(node, skinnedMeshes);
    for (engine::ObjectMeshSkinned* mesh : skinnedMeshes) {
        loadMeshLayers(*mesh, *record);
    }
}

void CharacterAnimator::loadAnimationLayers(const engine::NodePtr& meshNode, const std::string& entityName) {
    AnimationRecord* record = findRecord(entityName);
    if (const engine::ObjectMeshSkinnedPtr mesh = engine::ObjectMeshSkinned::cast(meshNode); mesh && record) {
        loadMeshLayers(*mesh, *record);
    }
}

void CharacterAnimator::loadMeshLayers(engine::ObjectMeshSkinned& mesh, AnimationRecord& record) {
    for (int j = 0; j < AnimationRecord::kLayerCount; ++j) {
        AnimationLayer& layer = record.layers[static_cast<std::size_t>(j)];
        // Layer 0 is taken as present, so only the other six are added. Loading the same mesh
        // twice would add six more.
        if (j > 0) {
            mesh.addLayer();
        }
        mesh.setLayerAnimationFilePath(j, layer.file.c_str());
        // The length is stored in the record, so the first mesh fills it in and later meshes of
        // the same skin reuse it.
        if (layer.endFrame == -1) {
            layer.endFrame = mesh.getLayerNumFrames(j);
        }
    }
    mesh.setLayer(0, true, 1.0f);
}

void CharacterAnimator::printNodeTree(const engine::NodePtr& node, const std::string& entityName) {
    if (!node) {
        return;
    }
    ConsoleOutput::write(node->getName() + "\n ");
    for (int i = 0; i < node->getNumChildren(); ++i) {
        // Only dummies are descended into. The children of other nodes go to loadAnimationLayers,
        // which passes over whatever is no skinned mesh.
        if (node->getType() == engine::Node::NODE_DUMMY) {
            printNodeTree(node->getChild(i), entityName);
        } else {
            loadAnimationLayers(node->getChild(i), entityName);
        }
    }
}

void CharacterAnimator::actionName(const std::string& name, const std::string& letter) {
    const char* word = "NONE";
    if (letter == "j") {
        word = "JUMP";
    } else if (letter == "r") {
        word = "RUN";
    } else if (letter == "x") {
        word = "IDLE";
    } else if (letter == "y") {
        word = "HIT_GROUND";
    } else if (letter == "d") {
        word = "DEATH";
    } else if (letter == "e") {
        word = "DASH";
    }
    ConsoleOutput::write(name + " - action <" + word + ">\n");
}

void CharacterAnimator::layerName(const std::string& name, int layer) {
    ConsoleOutput::write(name + " - layer <" + layerTitle(layer) + ">\n");
}

void CharacterAnimator::startAction(AnimationRecord& record, const std::string& anim, const engine::NodePtr& node) {
    const int overlay = record.overlay;
    // A change of state ends a running dash: it moves to the fading list, where animateCharacter
    // lowers its weight to 0.
    if (overlay != AnimationRecord::kNoOverlay) {
        record.fading.push_back(overlay);
        record.overlay = AnimationRecord::kNoOverlay;
    }
    // Recorded even when no new action starts, as with a dash; previous and current are then the
    // same layer.
    record.previousAction = record.action;
    const auto start = [&record](int action) {
        record.action = action;
        record.actionStarted = true;
    };
    if (anim == "r") {
        // previousAction was just copied from action, so this asks whether the character is
        // jumping now. A run or idle letter does not end a jump; "y" or "d" does.
        if (record.previousAction != AnimationRecord::kJump) {
            start(AnimationRecord::kRun);
        }
    } else if (anim == "j") {
        if (record.action != AnimationRecord::kJump) {
            start(AnimationRecord::kJump);
            sounds.playSoundAtNode(node, "jump.wav");
        }
    } else if (anim == "e") {
        // The dash leaves the action alone and plays over whatever is running.
        record.overlay = AnimationRecord::kDash;
        sounds.playSoundAtNode(node, "dash_grunt.wav");
        sounds.playSoundAtNode(node, "dash.wav");
    } else if (anim == "y") {
        if (record.action != AnimationRecord::kHitGround) {
            start(AnimationRecord::kHitGround);
            sounds.playSoundAtNode(node, "land.wav");
        }
    } else if (anim == "d") {
        start(AnimationRecord::kDeath);
        sounds.playSoundAtNode(node, "death.wav");
    } else if (record.previousAction != AnimationRecord::kJump) {
        start(AnimationRecord::kIdle);
    }
    if (record.actionStarted) {
        // Only HIT_GROUND and DEATH are held. While the lock is on, animateCharacter does not ask
        // for state changes.
        record.locked = record.layers[static_cast<std::size_t>(record.action)].hold;
    }
}

void CharacterAnimator::endLandingHold(EntityClient& entity, const std::string& anim) {
    // If the letter has already moved on from "y", the character stays where it is and is not
    // parked.
    if (anim != "y") {
        return;
    }
    if (entity.getName() == view.localUserName()) {
        game.clearLastInput();
    } else {
        entity.setState("x");
        entity.setAnimationState("x");
    }
    // Parking also serves as a signal: CharacterClient::setData tests for it and then takes over
    // the server's position without a transition.
    entity.setPosition(map.getParkingPoint());
}

void CharacterAnimator::animateCharacter(int ms, EntityClient& entity, const engine::NodePtr& node) {
    std::string event = "x";
    if (auto* config = dynamic_cast<EntityConfig*>(&entity)) {
        event = config->getText2Copy();
    }
    // The event is used once: resetting it before any early return keeps it from firing again on a
    // later frame.
    if (event != "x") {
        entity.setText2Copy("x");
    }
    const std::string anim = entity.getAnimationState();
    const bool moving = entity.getStateFlag();

    AnimationRecord* found = findRecord(entity.getName());
    // fadeWeight is what the landing still contributed in the last blend step. Until it reaches 0,
    // no state change is asked for, so the next action cannot cut the landing's fade short.
    const bool hold = found != nullptr && found->action != AnimationRecord::kHitGround &&
                      found->previousAction == AnimationRecord::kHitGround &&
                      found->layers[AnimationRecord::kHitGround].fadeWeight > 0.0f;
    bool changed = false;
    if (!(found != nullptr && found->locked) && !hold) {
        changed = entity.updateAnimationState();
    }
    if (found == nullptr || !found->skinned) {
        return;
    }
    AnimationRecord& record = *found;
    auto& layers = record.layers;
    const auto layer = [&layers](int index) -> AnimationLayer& { return layers[static_cast<std::size_t>(index)]; };

    bool deathEnded = false;
    // A finished death keeps its lock, so a letter other than "d" is what ends it. The update
    // above was skipped under that lock, so the new action starts on a later call, where
    // deathEnded is set again.
    if (record.action == AnimationRecord::kDeath && anim != "d") {
        record.locked = false;
        deathEnded = true;
    } else if (record.action == AnimationRecord::kHitGround && anim == "j") {
        record.locked = false;
    }

    AnimationLayer& cast = layer(AnimationRecord::kCast);
    // A cast under way is not restarted by another event. "e" and "4" are events that start no
    // cast.
    if (!record.casting && event != "x" && event != "e" && event != "4") {
        record.casting = true;
        cast.frame = static_cast<float>(cast.startFrame);
        cast.weight = 0.0f;
        sounds.playSoundAtNode(node, "cast.wav");
    }

    if (!record.locked && changed) {
        startAction(record, anim, node);
    }

    const int cur = record.action;
    const int prev = record.previousAction;
    const int ov = record.overlay;
    AnimationLayer& current = layer(cur);
    std::vector<engine::ObjectMeshSkinned*>& meshes = skinnedMeshes;
    collectSkinnedMeshes(node, meshes);

    if (record.actionStarted) {
        record.actionStarted = false;
        current.weight = 0.0f;
        // Both clips are cut from one file, so a landing takes over the jump's frame: touching
        // down at frame 20 plays on from 20 to 40 instead of snapping to 33.
        current.frame = prev == AnimationRecord::kJump && cur == AnimationRecord::kHitGround
                            ? layer(AnimationRecord::kJump).frame
                            : static_cast<float>(current.startFrame);
        // The engine shows every enabled layer: one abandoned in mid-blend must not keep its weight.
        const bool jumping = cur == AnimationRecord::kJump || prev == AnimationRecord::kJump;
        for (int k = 0; k < AnimationRecord::kLayerCount; ++k) {
            // Dash and cast are spared because they get their weights below, the run because it is
            // mixed into a jump, and the fading layers because they still have to reach 0.
            const bool kept = k == cur || k == prev || k == AnimationRecord::kDash || k == AnimationRecord::kCast ||
                              (k == AnimationRecord::kRun && jumping) ||
                              std::find(record.fading.begin(), record.fading.end(), k) != record.fading.end();
            if (!kept) {
                for (engine::ObjectMeshSkinned* mesh : meshes) {
                    mesh->setLayer(k, false, 0.0f);
                }
            }
        }
    } else {
        advance(current, ms);
        if (cur == AnimationRecord::kJump) {
            // A jump that outlasts its clip stays on frame 32 and does not run into the landing
            // frames that follow in the same file.
            current.frame = std::min(current.frame, static_cast<float>(current.endFrame));
        }
        if (record.locked && current.frame > static_cast<float>(current.endFrame)) {
            if (cur == AnimationRecord::kDeath) {
                // Nothing is written to the meshes any more, so the body keeps its last pose, and
                // the lock stays on.
                return;
            }
            record.locked = false;
            endLandingHold(entity, anim);
            return;
        }
    }

    for (engine::ObjectMeshSkinned* mesh : meshes) {
        mesh->setLayerFrame(cur, current.frame);
    }

    // These values stand for a finished blend; the airborne run below reads them even when the
    // block is skipped.
    float w = 1.0f;
    float out = 0.0f;
    if (current.weight < 1.0f) {
        // Leaving death skips the blend: the weight goes straight to 1, which makes the previous
        // layer's share 0.
        current.weight = deathEnded ? 1.0f : std::min(1.0f, current.weight + blendStep(current, ms));
        w = current.weight;
        AnimationLayer& previous = layer(prev);
        // With the previous weight at 1 and w at 0.25, out is 0.75. previous.weight itself is
        // normally left alone, so each frame scales from the same start and the fade stays linear.
        out = previous.weight * (1.0f - w);
        previous.fadeWeight = out;
        if (deathEnded) {
            previous.weight = out;
        }
        // A landing stays frozen on its frame while it fades; other actions keep moving.
        if (prev != AnimationRecord::kHitGround) {
            advance(previous, ms);
        }
        for (engine::ObjectMeshSkinned* mesh : meshes) {
            mesh->setLayerFrame(prev, previous.frame);
            mesh->setLayer(prev, true, out);
            mesh->setLayer(cur, true, w);
            mesh->lerpLayer(cur, cur, prev, out);
        }
    }

    AnimationLayer& run = layer(AnimationRecord::kRun);
    if (ov != AnimationRecord::kNoOverlay) {
        AnimationLayer& dash = layer(ov);
        advance(dash, ms);
        if (cur == AnimationRecord::kRun) {
            // This comes on top of the step the run gets as the current action, so it plays faster
            // during a dash.
            advance(run, ms);
        }
        const float cap = cur == AnimationRecord::kRun ? kDashCapRunning : kDashCap;
        dash.weight = std::min(cap, dash.weight + blendStep(dash, ms));
        blendInto(meshes, cur, ov, dash, dash.weight);
    }

    for (std::size_t i = 0; i < record.fading.size();) {
        const int k = record.fading[i];
        AnimationLayer& fade = layer(k);
        if (k != AnimationRecord::kHitGround && isMidCycle(fade)) {
            advance(fade, ms);
        }
        fade.weight = std::max(0.0f, fade.weight - blendStep(fade, ms));
        blendInto(meshes, cur, k, fade, fade.weight);
        if (fade.weight <= 0.0f) {
            // The last entry takes the freed place and i stays put, so that the moved entry is
            // handled as well.
            record.fading[i] = record.fading.back();
            record.fading.pop_back();
        } else {
            ++i;
        }
    }

    if (cur == AnimationRecord::kJump) {
        // A character that stops moving in the air still finishes its stride.
        if (moving || isMidCycle(run)) {
            advance(run, ms);
        }
        // The run's share follows the jump's weight: 0.25 when w is 0.5, and 0.5 once the jump is
        // fully in.
        blendInto(meshes, AnimationRecord::kJump, AnimationRecord::kRun, run, kAirborneRunShare * w);
    } else if (prev == AnimationRecord::kJump) {
        if (moving) {
            advance(run, ms);
        }
        // out shrinks as the jump blends away, so the run's share goes to 0 along with it.
        blendInto(meshes, cur, AnimationRecord::kRun, run, kAirborneRunShare * out);
    }

    const float castCap = moving ? kCastCapMoving : kCastCap;
    if (record.casting) {
        if (cur == AnimationRecord::kHitGround) {
            // Casting gives up the landing hold, so the landing no longer ends in endLandingHold
            // and the character is not parked by it.
            record.locked = false;
        }
        if (cast.frame < static_cast<float>(cast.endFrame)) {
            advance(cast, ms);
        } else {
            // At 80 fps the 31 frames last about 0.39 seconds. A new cast may then start while
            // this one is still fading.
            record.casting = false;
        }
        cast.weight = std::min(castCap, cast.weight + blendStep(cast, ms));
    } else {
        cast.weight = std::max(0.0f, cast.weight - blendStep(cast, ms));
    }
    // Done on each blended frame, even at weight 0, so that the end of the fade reaches the meshes
    // too.
    blendInto(meshes, cur, AnimationRecord::kCast, cast, cast.weight);
}
