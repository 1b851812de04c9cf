// OBJ meshes with the node files and clips that use them: the input is split at '|' into a mesh,
// a node file and an animation clip, written to a data folder; the node file's tree and a skinned
// object of the mesh are loaded, posed at frames the input chooses, and rays are cast through them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation_clip.h"
#include "engine/materials.h"
#include "engine/mesh.h"
#include "engine/node_file.h"
#include "engine/object_mesh_skinned.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "engine/world_intersection.h"
#include "fuzz/headless_data_folder.h"

namespace {

// Every skinned object of the tree, posed at `frame` on each of its layers.
void pose(const engine::NodePtr& node, float frame) {
    if (const engine::ObjectMeshSkinnedPtr skinned = engine::ObjectMeshSkinned::cast(node)) {
        for (int layer = 0; layer < skinned->getNumLayers(); ++layer) {
            skinned->setLayerFrame(layer, frame);
        }
        (void)skinned->getPartPose("arm");
    }
    for (int child = 0; child < node->getNumChildren(); ++child) {
        pose(node->getChild(child), frame);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const HeadlessDataFolder folder("obj-mesh-fuzz");
    if (size == 0) {
        return 0;
    }
    // The first byte picks the frame, in quarters, so that blends between frames are reached.
    const float frame = static_cast<float>(static_cast<int8_t>(data[0])) / 4.0f;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    folder.write("fuzz.mesh", nextPart(rest));
    folder.write("fuzz.node", nextPart(rest));
    folder.write("fuzz.anim", nextPart(rest));
    engine::Mesh::clearCache();
    engine::Materials::clearCache();
    engine::AnimationClip::clearCache();

    const engine::NodePtr tree = engine::NodeFile::load("fuzz.node");
    const engine::ObjectMeshSkinnedPtr object = engine::ObjectMeshSkinned::create("fuzz.mesh");
    object->setLayerAnimationFilePath(0, "fuzz.anim");
    object->setLayer(0, true, 1.0f);
    const int second = object->addLayer();
    object->setLayerAnimationFilePath(second, "fuzz.anim");
    object->setLayerFrame(second, frame + 0.5f);
    object->lerpLayer(0, 0, second, 0.5f);
    pose(object, frame);
    if (tree) {
        pose(tree, frame);
    }

    const engine::WorldIntersectionPtr hit = engine::WorldIntersection::create();
    for (const engine::vec3& direction :
         {engine::vec3(1, 0, 0), engine::vec3(0, 1, 0), engine::vec3(0, 0, -1)}) {
        const engine::vec3 start = direction * -100.0f + engine::vec3(0.25f, 0.25f, 0.25f);
        (void)engine::World::getIntersection(start, start + direction * 200.0f, ~0, hit);
    }

    object->deleteLater();
    if (tree) {
        tree->deleteLater();
    }
    // Deferred deletions happen at the end of a frame.
    engine::testing::stepFrame();
    return 0;
}
