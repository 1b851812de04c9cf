/*
 * Generates a box mesh with a single surface and wraps it in a node. A clone generates its own
 * mesh from the stored size before taking over the Object state.
 */
#include "engine/object_volume_box.h"

namespace engine {
namespace {

MeshPtr boxMesh(const vec3& size) {
    MeshPtr mesh = Mesh::create();
    mesh->addBoxSurface("volume", size);
    return mesh;
}

}  // namespace

ObjectVolumeBox::ObjectVolumeBox(const vec3& size) : Object(OBJECT_VOLUME_BOX, boxMesh(size)), size_(size) {}

ObjectVolumeBoxPtr ObjectVolumeBox::create(const vec3& size) {
    return adopt(std::make_shared<ObjectVolumeBox>(size));
}

NodePtr ObjectVolumeBox::cloneNode() const {
    auto copy = create(size_);
    copyObjectStateTo(*copy);
    return copy;
}

}  // namespace engine
