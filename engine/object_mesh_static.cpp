/*
 * Puts a loaded or given mesh into a node as it is; a null path is loaded as an empty one.
 */
#include "engine/object_mesh_static.h"

namespace engine {

ObjectMeshStaticPtr ObjectMeshStatic::create(const char* path) {
    return create(Mesh::load(path != nullptr ? path : ""));
}

ObjectMeshStaticPtr ObjectMeshStatic::create(const MeshPtr& mesh) {
    return adopt(std::make_shared<ObjectMeshStatic>(mesh));
}

NodePtr ObjectMeshStatic::cloneNode() const {
    auto copy = create(getMesh());
    copyObjectStateTo(*copy);
    return copy;
}

}  // namespace engine
