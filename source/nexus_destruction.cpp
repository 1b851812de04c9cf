/*
 * Places an effect where a named entity stands. setEndEntityName() leaves a name, the next
 * updateNexusDestroy() uses it up, and clear() removes both the effect and a name still waiting.
 * The effect is a sphere mesh with an invisible material that serves as the parent of the debris
 * node.
 */
#include "nexus_destruction.h"

#include <sstream>

#include "console_output.h"
#include "entity_client.h"
#include "entity_scene.h"
#include "entity_type.h"
#include "game.h"

NexusDestruction::NexusDestruction(Game& game, bridge& map, SceneAssets& assets, const EntityScene& entities)
    : game(game),
      map(map),
      assets(assets),
      entities(entities),
      invisibleMaterial(assets.getMaterial("invisible_new.mat")) {}

void NexusDestruction::clear() {
    if (nexusDestroyEffect.isValid()) {
        nexusDestroyEffect->deleteLater();
    }
    nexusDestroyEffect.clear();
    endEntityName.clear();
}

void NexusDestruction::updateNexusDestroy() {
    if (endEntityName.empty()) {
        return;
    }
    const EntityClient* entity = game.findEntity(endEntityName);
    const engine::NodePtr node = entities.findEntityNode(endEntityName);
    // Cleared before the checks but after both lookups that need it, so a name that finds no
    // entity or node is not tried again.
    endEntityName.clear();
    if (entity == nullptr || !node || (entity->getTeam() != 1 && entity->getTeam() != 2)) {
        return;
    }
    // The handle is about to be overwritten, so the earlier effect has to be deleted through it
    // first.
    if (nexusDestroyEffect.isValid()) {
        nexusDestroyEffect->deleteLater();
    }
    nexusDestroyEffect = engine::ObjectMeshStatic::create("04_sphere.mesh");
    nexusDestroyEffect->setIntersection(false, 0);
    nexusDestroyEffect->setMaterial(invisibleMaterial, 0);
    const char* file = entity->getTeam() == 2 ? "nexusDestroyBlue.node" : "nexusDestroyRed.node";
    if (engine::NodePtr debris = assets.getNode(file, true)) {
        // Attached before the sphere is moved, so the debris is carried along to the final
        // position.
        debris->setWorldParent(nexusDestroyEffect);
    }
    engine::vec3 position = node->getWorldPosition();
    if (entity->getType() == kNexus) {
        position.z -= static_cast<float>(map.getCellSize());
    }
    nexusDestroyEffect->setWorldPosition(position);
    std::ostringstream line;
    line << "set destroy at x <" << position.x << "> y <" << position.y << "> z <" << position.z << ">\n";
    ConsoleOutput::write(line.str());
}
