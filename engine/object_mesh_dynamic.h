#pragma once

#include "engine/object.h"

namespace engine {

class ObjectMeshDynamic;
using ObjectMeshDynamicPtr = Ptr<ObjectMeshDynamic>;

// An object over a mesh its owner may change (generated surfaces, previews).
class ObjectMeshDynamic : public Object {
  public:
    static ObjectMeshDynamicPtr create(const MeshPtr& mesh);
    // `flags` is kept for the callers' sake; a missing file gives no surfaces and a warning.
    static ObjectMeshDynamicPtr create(const char* path, int flags = 0);
    static ObjectMeshDynamicPtr cast(const NodePtr& node) { return node.cast<ObjectMeshDynamic>(); }

    void setMesh(const MeshPtr& mesh) { Object::setMesh(mesh ? mesh : Mesh::create()); }

    explicit ObjectMeshDynamic(MeshPtr mesh) : Object(OBJECT_MESH_DYNAMIC, std::move(mesh)) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
