/*
 * Builds objects around a given or loaded mesh, putting a new mesh in place of a null one; a clone
 * is built from the same mesh pointer.
 */
#include "engine/object_mesh_dynamic.h"

namespace engine {

ObjectMeshDynamicPtr ObjectMeshDynamic::create(const MeshPtr& mesh) {
    return adopt(std::make_shared<ObjectMeshDynamic>(mesh ? mesh : Mesh::create()));
}

ObjectMeshDynamicPtr ObjectMeshDynamic::create(const char* path, int /*flags*/) {
    return create(Mesh::load(path != nullptr ? path : ""));
}

NodePtr ObjectMeshDynamic::cloneNode() const {
    auto copy = create(getMesh());
    copyObjectStateTo(*copy);
    return copy;
}

}  // namespace engine
