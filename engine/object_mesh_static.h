#pragma once

#include <string>

#include "engine/object.h"

namespace engine {

class ObjectMeshStatic;
using ObjectMeshStaticPtr = Ptr<ObjectMeshStatic>;

// An object drawing a mesh file as it is.
class ObjectMeshStatic : public Object {
  public:
    // A missing file gives an object without surfaces and one warning line.
    static ObjectMeshStaticPtr create(const char* path);
    static ObjectMeshStaticPtr create(const MeshPtr& mesh);
    static ObjectMeshStaticPtr cast(const NodePtr& node) { return node.cast<ObjectMeshStatic>(); }

    const std::string& getMeshPath() const { return getMesh()->getPath(); }

    explicit ObjectMeshStatic(MeshPtr mesh) : Object(OBJECT_MESH_STATIC, std::move(mesh)) {}

  protected:
    NodePtr cloneNode() const override;
};

}  // namespace engine
