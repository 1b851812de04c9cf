#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/mat4.h"
#include "engine/scene_changes.h"
#include "engine/sdl/instance_batch.h"
#include "engine/sdl/render_shortcuts.h"
#include "engine/sdl/surface_drawing.h"

namespace engine {
class Material;
class Mesh;
class Node;
class Object;
}  // namespace engine

namespace engine::sdl {

class GlTextureCache;
class GpuMesh;
class SceneRenderer;

// Turns the world's enabled objects into the renderer's surfaces, each with the look of its
// surface's material. Opaque surfaces of static and dynamic meshes go into batches kept across
// frames: a change of structure (nodes made, deleted, moved to another parent, enabled, a mesh
// or material set) gathers again only the subtree it touched, and a moved object updates its
// instance only. Everything else (transparent surfaces, water, skinned meshes with
// their parts posed, text and volume boxes) is handed over anew each frame.
class SceneCollector {
  public:
    explicit SceneCollector(GlTextureCache& textures);

    void collect(SceneRenderer& scene);

  private:
    // How a material draws on one kind of object.
    enum class Use { Solid, Water, Volume };
    struct LookKey {
        const Material* material;
        Use use;
        bool operator==(const LookKey&) const = default;
    };
    struct LookKeyHash {
        size_t operator()(const LookKey& key) const;
    };
    // Its address stays put until the next rebuild, so kept batches point at it.
    struct Look {
        std::weak_ptr<const Material> material;
        std::optional<SurfaceLook> look;  // empty: draws nothing
    };
    // An object drawn anew each frame: the whole of it, or one surface (from 0). They are
    // kept in the order the objects were made: what blends without sorting (particles) then
    // blends alike whether the list was gathered at once or followed change by change.
    struct FrameSurface {
        Object* object;
        int surface;
        uint64_t serial;
        bool operator<(const FrameSurface& other) const {
            return serial != other.serial ? serial < other.serial : surface < other.surface;
        }
    };
    struct BatchKey {
        const GpuMesh* mesh;
        int surface;
        const Look* look;
        bool mirrored;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& key) const;
    };
    // What an object put into the kept state, so that it can be taken out again alone.
    struct Place {
        InstanceBatch* batch;
        size_t slot;
    };
    struct Held {
        // Most objects keep one surface, which then needs no list of its own.
        Place first{nullptr, 0};
        std::vector<Place> more;
        bool drawnEachFrame = false;

        void add(const Place& place) {
            if (first.batch == nullptr) {
                first = place;
            } else {
                more.push_back(place);
            }
        }
        template <class Visit>
        void forEachPlace(Visit&& visit) {
            if (first.batch != nullptr) {
                visit(first);
                for (Place& place : more) {
                    visit(place);
                }
            }
        }
    };
    using GridKey = std::tuple<const GpuMesh*, const SurfaceShape*, const Node*>;

    bool keptBatchesStale(const SceneRenderer& scene, bool looksChanged, bool overflowed) const;
    void rebuild(SceneRenderer& scene);
    // Gathers the touched subtrees again.
    void update(SceneRenderer& scene, const std::vector<SceneChanges::TouchedNode>& touched);
    // Takes out what `object` held; adds it to `forgotten` when it had surfaces drawn anew.
    void forget(const Node* object, std::unordered_set<const Node*>& forgotten);
    // `node` and its subtree, depth first; with `enabledOnly` not below a disabled node.
    template <class Visit>
    void forEachIn(Node& node, bool enabledOnly, Visit&& visit);
    void gather(SceneRenderer& scene, Object& object);
    void keepSurfaces(SceneRenderer& scene, Object& object, Held& held);
    // Places new boxes on their grids and uploads the batches that changed.
    void finishBatches(const RenderShortcuts& shortcuts);
    void placeOnGrids();

    // Puts the frame surfaces gathered from `firstNew` on in their places.
    void orderFrameSurfaces(size_t firstNew);
    void addFrameSurface(SceneRenderer& scene, const FrameSurface& item);
    void addObject(SceneRenderer& scene, Object& object);
    void addMeshSurface(SceneRenderer& scene, Object& object, const GpuMesh& mesh, int surface, Use use);

    const GpuMesh* gpuMeshOf(SceneRenderer& scene, const std::shared_ptr<Mesh>& mesh);
    const Look& lookOf(const Material* material, Use use);
    // Resolves every look again; true when one started or stopped drawing or blending.
    bool refreshLooks();
    std::optional<SurfaceLook> resolve(const Material* material, Use use);

    GlTextureCache& textures_;
    std::shared_ptr<Mesh> unitBox_;
    bool built_ = false;
    uint64_t childMovesSeen_ = 0;
    RenderShortcuts shortcutsSeen_;
    std::unordered_map<LookKey, Look, LookKeyHash> looks_;
    std::vector<std::unique_ptr<InstanceBatch>> batches_;
    std::unordered_map<BatchKey, InstanceBatch*, BatchKeyHash> index_;
    // Kept while a batch uses them.
    std::map<GridKey, std::weak_ptr<BoxGrid>> grids_;
    std::unordered_map<const Node*, Held> held_;
    std::vector<FrameSurface> frameSurfaces_;
};

}  // namespace engine::sdl
