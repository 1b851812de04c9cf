/*
 * Loads a mesh into a water node; a clone reuses the mesh pointer instead of loading the path
 * again.
 */
#include "engine/object_water_mesh.h"

namespace engine {

ObjectWaterMeshPtr ObjectWaterMesh::create(const char* path) {
    return adopt(std::make_shared<ObjectWaterMesh>(Mesh::load(path != nullptr ? path : "")));
}

NodePtr ObjectWaterMesh::cloneNode() const {
    auto copy = adopt(std::make_shared<ObjectWaterMesh>(getMesh()));
    copyObjectStateTo(*copy);
    return copy;
}

}  // namespace engine
