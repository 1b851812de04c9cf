#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge.h"
#include "engine/node.h"
#include "engine/object_mesh_static.h"
#include "engine/player_actor.h"
#include "entity_marker.h"
#include "entity_scene_view.h"
#include "scene_assets.h"
#include "scene_sounds.h"
#include "vec3f.h"

class CharacterAnimator;
class EntityClient;
class Game;

// The scene nodes of a match's entities: made on an entity's first frame, moved and turned every
// frame, with the local player's listener and aim canvas, the shields around each nexus, the
// tower core counts and the markers the interface reads. Main thread only.
class EntityScene {
  public:
    static constexpr int kGridSize = 32;

    // Everything must outlive the scene.
    EntityScene(Game& game, bridge& map, SceneAssets& assets, SceneSounds& sounds, CharacterAnimator& animator,
                EntitySceneView& view);

    // One frame: steps, shows and turns every entity, lets the game remove finished ones and
    // rebuilds the markers.
    void syncEntities(int ms);
    // The node of an entity's model, scaled and named after it; a skin also gets its animation record.
    engine::NodePtr createEntityNode(EntityClient& entity);
    // Drops every node, shield, sound, animation record and binding of the match.
    void clearMatch();

    // Null when the entity has no live node.
    engine::NodePtr findEntityNode(const std::string& name) const;
    const std::vector<EntityMarker>& getEntityMarkers() const { return entityMarkers; }
    const EntityMarker& getLocalEntityMarker() const { return localEntityMarker; }
    // Tower cores of the team seen in the last frame.
    int getCoreCount(int team) const;
    int getOwnTeam() const { return ownTeam; }
    const Vec3f& getCameraTarget() const { return cameraTarget; }
    int getLastAim() const { return lastAim; }
    EntityClient* getLocalEntity() const { return localEntity; }
    const engine::NodePtr& getLocalNode() const { return localNode; }
    const engine::ObjectMeshStaticPtr& getAimCanvas() const { return aimCanvas; }
    const engine::PlayerActorPtr& getListener() const { return listener; }
    // Live shield pivots around a nexus.
    std::vector<engine::NodePtr> getNexusShields(const std::string& name) const;
    float getShieldAngle() const { return shieldAngle; }
    float getShieldPulse() const { return shieldPulse; }

  private:
    // What one visit reads of an entity under its lock.
    struct Visit;

    void stepShieldAnimation(int ms);
    // The entity's live node, made on its first frame.
    engine::NodePtr nodeFor(EntityClient& entity, const Visit& visit);
    engine::NodePtr makeNodeFor(EntityClient& entity, const Visit& visit);
    void bindLocalPlayer(EntityClient& entity, const engine::NodePtr& node);
    void updateShields(const Visit& visit, const engine::NodePtr& node);
    void turnNode(const Visit& visit, const engine::NodePtr& node, int ms);
    EntityMarker makeMarker(const Visit& visit) const;
    // Everything kept for an entity that the game has removed.
    void forgetEntity(const std::string& name, EntityClient* entity);
    void deleteShields(std::vector<engine::NodePtr>& shields);

    Game& game;
    bridge& map;
    SceneAssets& assets;
    SceneSounds& sounds;
    CharacterAnimator& animator;
    EntitySceneView& view;
    engine::MaterialPtr invisibleMaterial;

    std::unordered_map<std::string, engine::NodePtr> entityNodes;
    // The node each entity was last given, so that a frame finds it without looking its name up.
    // An entry goes when its node is forgotten; one left by an entity the game replaced is
    // checked against the name, so memory reused by another entity never finds a stranger's node.
    std::unordered_map<const EntityClient*, engine::NodePtr> boundNodes;
    std::unordered_map<std::string, std::vector<engine::NodePtr>> nexusShields;
    std::map<int, int> coreCounts;
    float shieldAngle = 0.0f;
    float shieldPulse = 1.0f;
    bool shieldPulseGrowing = true;
    EntityClient* localEntity = nullptr;
    engine::NodePtr localNode;
    // The local character stood at the parking point or was dead on its last visit: the camera
    // and the listener then follow its "-f" point.
    bool localParkedOrDead = false;
    int ownTeam = 0;
    Vec3f cameraTarget;
    int lastAim = 0;
    engine::PlayerActorPtr listener;
    engine::ObjectMeshStaticPtr aimCanvas;
    std::vector<EntityMarker> entityMarkers;
    // The markers of the frame being walked; swapped in at its end, its storage kept.
    std::vector<EntityMarker> building;
    EntityMarker localEntityMarker;
};
