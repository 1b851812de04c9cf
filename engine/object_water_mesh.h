#pragma once

#include "engine/object.h"

namespace engine {

class ObjectWaterMesh;
using ObjectWaterMeshPtr = Ptr<ObjectWaterMesh>;

// A mesh drawn as water: the renderer lets its material's colour show through.
class ObjectWaterMesh : public Object {
  public:
    static ObjectWaterMeshPtr create(const char* path);
    static ObjectWaterMeshPtr cast(const NodePtr& node) { return node.cast<ObjectWaterMesh>(); }

    explicit ObjectWaterMesh(MeshPtr mesh) : Object(OBJECT_WATER_MESH, std::move(mesh)) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
