#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "animation_record.h"
#include "engine/node.h"
#include "engine/object_mesh_skinned.h"
#include "entity_scene_view.h"
#include "scene_sounds.h"

class bridge;
class EntityClient;
class Game;

// Turns a character's animation state letters into the blend of its skin's seven animation
// layers: a current action with the previous one blending out, and the dash, cast and fading
// overlays on top; plays the action sounds. Main thread only, under the entity's lock.
class CharacterAnimator {
  public:
    // Layer names as the debugging prints show them.
    static const char* layerTitle(int layer);

    // Everything must outlive the animator.
    CharacterAnimator(Game& game, bridge& map, SceneSounds& sounds, EntitySceneView& view);

    // A fresh record for a skin model under the entity's name, replacing any earlier one.
    void createRecord(const std::string& entityName, const std::string& model);
    // Gives every skinned mesh of the node the record's layers, and the whole-clip layers their lengths.
    void loadLayers(const engine::NodePtr& node, const std::string& entityName);
    // One frame of an entity's animation; entities without a record only consume their events.
    void animateCharacter(int ms, EntityClient& entity, const engine::NodePtr& node);

    // Null when the entity has no record.
    AnimationRecord* findRecord(const std::string& entityName);
    void eraseRecord(const std::string& entityName) { animationRecords.erase(entityName); }

    // Debugging prints: loads the layers into one mesh node; prints a node tree, loading the
    // layers into the meshes below it; names a state letter's action; names a layer.
    void loadAnimationLayers(const engine::NodePtr& meshNode, const std::string& entityName);
    void printNodeTree(const engine::NodePtr& node, const std::string& entityName);
    static void actionName(const std::string& name, const std::string& letter);
    static void layerName(const std::string& name, int layer);

  private:
    void loadMeshLayers(engine::ObjectMeshSkinned& mesh, AnimationRecord& record);
    // Chooses the new action after a change of the animation state.
    void startAction(AnimationRecord& record, const std::string& anim, const engine::NodePtr& node);
    // The landing hold has played out: frees the character and hides it until its next state.
    void endLandingHold(EntityClient& entity, const std::string& anim);

    Game& game;
    bridge& map;
    SceneSounds& sounds;
    EntitySceneView& view;
    std::unordered_map<std::string, AnimationRecord> animationRecords;
    // The skinned meshes of the node being animated, gathered once per call.
    std::vector<engine::ObjectMeshSkinned*> skinnedMeshes;
};
