#pragma once

#include <string>

#include "engine/vec3.h"

// What the entity scene and the character animator ask of the view. Main thread only.
class EntitySceneView {
  public:
    virtual ~EntitySceneView() = default;

    // Window pixels of an engine point; (-1000, -1000, -1000) when it cannot be seen.
    virtual engine::vec3 worldToScreen(const engine::vec3& point) = 0;
    // The signed-in user, whose character is the local player.
    virtual std::string localUserName() = 0;
    // The map editor is on (the aim canvas then stays off).
    virtual bool isEditorOn() = 0;
};
