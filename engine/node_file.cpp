/*
 * Turns JSON node and world files into live nodes. load() and loadWorld() resolve the path, read
 * the document and hand its elements to a TreeBuilder, which makes a node for each accepted
 * element, fills in its state, then builds the children recursively and attaches them. A reference
 * element leads back into load() through NodeReference::create(), so a counter shared by nested
 * loads stops files that refer to each other in a loop. An element that cannot be built costs its
 * own subtree and a printed warning, while its siblings are still built.
 */
#include "engine/node_file.h"

#include <cstdio>

#include "engine/data_folder.h"
#include "engine/json_file.h"
#include "engine/main_thread.h"
#include "engine/materials.h"
#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_dynamic.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_mesh_static.h"
#include "engine/object_particles.h"
#include "engine/object_text.h"
#include "engine/object_volume_box.h"
#include "engine/object_water_mesh.h"
#include "engine/player_actor.h"
#include "engine/player_spectator.h"

namespace engine {
namespace {

// Files come from outside: nesting, size and references into other files are bounded.
constexpr int kMaxDepth = 32;
// Counted per TreeBuilder: the 65536th element is still built and the next one is dropped. In a
// world file all root nodes share one count.
constexpr int kMaxNodesPerFile = 65536;
// The outermost load runs at depth 0 and the eighth at 7; a ninth finds 8 and is refused.
constexpr int kMaxReferenceDepth = 8;
constexpr int kMaxLayers = 64;

using json = nlohmann::json;

// Counts the node files being built around the current call. It is a plain static without a lock,
// so it relies on loading staying on the main thread.
int& referenceDepth() {
    static int depth = 0;
    return depth;
}

class TreeBuilder {
  public:
    explicit TreeBuilder(std::string path) : path_(std::move(path)) {}

    // Gives an empty handle when the element is refused, and its children are then not looked at.
    // Roots have depth 0, so 33 levels pass the depth limit.
    NodePtr build(const json& element, int depth) {
        // The count is raised last, so an element that is no object or lies too deep does not use
        // up the node limit.
        if (!element.is_object() || depth > kMaxDepth || ++count_ > kMaxNodesPerFile) {
            warn("an element that is not a node, or nested or numbered beyond the limits");
            return {};
        }
        const std::string typeName = JsonFile::getString(element, "type");
        NodePtr node = make(Node::findTypeByName(typeName), element);
        if (!node) {
            warn(("a node of unknown type \"" + typeName + "\"").c_str());
            return {};
        }
        node->setName(JsonFile::getString(element, "name"));
        node->setEnabled(JsonFile::getBool(element, "enabled", true));
        node->setPosition(JsonFile::getVec3(element, "position", vec3()));
        node->setRotation(JsonFile::getEuler(element, "rotation"));
        node->setScale(JsonFile::getVec3(element, "scale", vec3(1.0f)));
        if (node->isObject()) {
            // The cast relies on isObject() being a range over TYPE: each type from
            // OBJECT_MESH_STATIC to OBJECT_PARTICLES has to derive from Object.
            applySurfaces(static_cast<Object&>(*node), element);
        }
        if (const auto children = element.find("children");
            children != element.end() && children->is_array()) {
            for (const json& child : *children) {
                // The child comes back as a root with its own subtree complete. setParent() keeps
                // its local transform, so the placement read from the file ends up relative to
                // this node.
                if (NodePtr built = build(child, depth + 1)) {
                    built->setParent(node);
                }
            }
        }
        return node;
    }

    void warn(const char* what) const { std::printf("Node file \"%s\": %s; dropped\n", path_.c_str(), what); }

  private:
    static std::string meshOf(const json& element) { return JsonFile::getString(element, "mesh"); }

    // A type without a case, such as SOUND_SOURCE, gives an empty handle, which build() reports
    // and drops.
    NodePtr make(int type, const json& element) const {
        switch (type) {
            case Node::NODE_DUMMY:
                return NodeDummy::create();
            case Node::NODE_REFERENCE:
                return NodeReference::create(JsonFile::getString(element, "file").c_str());
            case Node::OBJECT_MESH_STATIC:
                return ObjectMeshStatic::create(meshOf(element).c_str());
            case Node::OBJECT_MESH_DYNAMIC:
                return ObjectMeshDynamic::create(meshOf(element).c_str());
            case Node::OBJECT_MESH_SKINNED:
                return makeSkinned(element);
            case Node::OBJECT_WATER_MESH:
                return ObjectWaterMesh::create(meshOf(element).c_str());
            case Node::OBJECT_VOLUME_BOX:
                return ObjectVolumeBox::create(JsonFile::getVec3(element, "size", vec3(1.0f)));
            case Node::OBJECT_TEXT:
                return makeText(element);
            case Node::OBJECT_PARTICLES:
                return makeParticles(element);
            case Node::PLAYER_SPECTATOR:
                return withLens(PlayerSpectator::create(), element);
            case Node::PLAYER_ACTOR:
                return withLens(PlayerActor::create(), element);
            default:
                return {};
        }
    }

    static NodePtr makeSkinned(const json& element) {
        ObjectMeshSkinnedPtr skinned = ObjectMeshSkinned::create(meshOf(element).c_str());
        const auto layers = element.find("layers");
        if (layers == element.end() || !layers->is_array()) {
            return skinned;
        }
        int layer = 0;
        for (const json& entry : *layers) {
            if (layer >= kMaxLayers) {
                break;
            }
            // An entry's place in the list is its layer number, and layers already present are
            // reused: if the mesh starts with one, entry 0 sets that one and entry 1 adds a layer
            // first.
            if (layer >= skinned->getNumLayers()) {
                skinned->addLayer();
            }
            const std::string clip = JsonFile::getString(entry, "animation");
            // An entry without a clip still takes up its layer number, so later entries do not
            // shift.
            if (!clip.empty()) {
                skinned->setLayerAnimationFilePath(layer, clip.c_str());
            }
            skinned->setLayer(layer, JsonFile::getBool(entry, "enabled", true),
                              JsonFile::getFloat(entry, "weight", 1.0f));
            skinned->setLayerFrame(layer, JsonFile::getFloat(entry, "frame", 0.0f));
            ++layer;
        }
        return skinned;
    }

    static NodePtr makeText(const json& element) {
        ObjectTextPtr text = ObjectText::create();
        text->setText(JsonFile::getString(element, "text").c_str());
        text->setFontSize(JsonFile::getFloat(element, "font_size", 1.0f));
        text->setTextColor(JsonFile::getVec4(element, "color", vec4(1, 1, 1, 1)));
        text->setWrapWidth(JsonFile::getFloat(element, "wrap_width", 0.0f));
        return text;
    }

    static NodePtr makeParticles(const json& element) {
        ObjectParticlesPtr particles = ObjectParticles::create();
        ObjectParticles::Settings settings;
        settings.spawnRate = JsonFile::getFloat(element, "rate", settings.spawnRate);
        settings.life = JsonFile::getFloat(element, "life", settings.life);
        settings.size = JsonFile::getFloat(element, "size", settings.size);
        settings.speed = JsonFile::getFloat(element, "speed", settings.speed);
        settings.color = JsonFile::getVec4(element, "color", settings.color);
        particles->setSettings(settings);
        particles->setEmitterEnabled(JsonFile::getBool(element, "emitter", true));
        return particles;
    }

    // Serves both player classes through their fov, znear and zfar accessors; the values the new
    // player starts with are passed as fallbacks.
    template <class P>
    static NodePtr withLens(const Ptr<P>& player, const json& element) {
        player->setFov(JsonFile::getFloat(element, "fov", player->getFov()));
        player->setZNear(JsonFile::getFloat(element, "znear", player->getZNear()));
        player->setZFar(JsonFile::getFloat(element, "zfar", player->getZFar()));
        return player;
    }

    // Entries apply in list order, so "*" followed by a named surface gives that surface its own
    // settings on top of the common ones.
    void applySurfaces(Object& object, const json& element) const {
        const auto surfaces = element.find("surfaces");
        if (surfaces == element.end() || !surfaces->is_array()) {
            return;
        }
        for (const json& entry : *surfaces) {
            const std::string name = JsonFile::getString(entry, "name");
            // Chooses the range first to last: on a mesh with 3 surfaces "*" gives 0 to 2, an
            // empty name with index 1 gives 1 to 1, and an entry with neither name nor index gives
            // -1 and is dropped. On a mesh without surfaces "*" is dropped too, since 0 is not
            // below the count of 0.
            const int first = name == "*"    ? 0
                              : name.empty() ? JsonFile::getInt(entry, "index", -1)
                                             : object.findSurface(name);
            const int last = name == "*" ? object.getNumSurfaces() - 1 : first;
            if (first < 0 || first >= object.getNumSurfaces()) {
                warn(("a surface the mesh does not have (\"" + name + "\")").c_str());
                continue;
            }
            const std::string material = JsonFile::getString(entry, "material");
            for (int surface = first; surface <= last; ++surface) {
                if (!material.empty()) {
                    object.setMaterial(Materials::findMaterialByPath(material), surface);
                }
                // The current setting is passed as the fallback, so an entry can change the flag
                // or the mask alone.
                object.setIntersection(
                    JsonFile::getBool(entry, "intersection", object.getIntersection(surface)), surface);
                object.setIntersectionMask(
                    JsonFile::getInt(entry, "mask", object.getIntersectionMask(surface)), surface);
            }
        }
    }

    std::string path_;
    int count_ = 0;
};

}  // namespace

NodePtr NodeFile::load(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    const std::string resolved = DataFolder::resolve(path);
    if (referenceDepth() >= kMaxReferenceDepth) {
        std::printf("Node file \"%s\": references nested too deep (a loop?); not loaded\n", resolved.c_str());
        return {};
    }
    json document;
    if (!JsonFile::read(resolved, "Node file", document)) {
        return {};
    }
    // Raised only around the build, where references load their files. The early returns above
    // must stay outside this pair, or the counter would never come back down.
    ++referenceDepth();
    TreeBuilder builder(resolved);
    // find() gives end() when the document is not an object, so an array or a number also ends in
    // the warning below.
    const auto root = document.find("root");
    NodePtr node = root != document.end() ? builder.build(*root, 0) : NodePtr();
    --referenceDepth();
    if (!node) {
        builder.warn("no root node");
    }
    return node;
}

// Adds to what the scene already holds. True means that the node list was found, not that each
// element became a node.
bool NodeFile::loadWorld(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    const std::string resolved = DataFolder::resolve(path);
    json document;
    if (!JsonFile::read(resolved, "World file", document)) {
        return false;
    }
    const auto nodes = document.find("nodes");
    if (nodes == document.end() || !nodes->is_array()) {
        std::printf("World file \"%s\": no node list\n", resolved.c_str());
        return false;
    }
    TreeBuilder builder(resolved);
    for (const json& element : *nodes) {
        // The returned handle can be dropped because the world owns the node from its creation on.
        builder.build(element, 0);
    }
    return true;
}

}  // namespace engine
