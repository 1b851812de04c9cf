/*
 * Keeps the opaque surfaces of static and dynamic meshes in batches across frames, and lists
 * everything else to be added anew each frame. Each collect either updates the subtrees that were
 * touched or, when what it keeps can't be relied on, rebuilds it all, then hands batches and
 * listed surfaces to the renderer. held_ remembers which batch slots an object fills, so it can be
 * taken out again. looks_ owns the resolved materials, and the addresses of its entries serve as
 * material keys.
 */
#include "engine/sdl/scene_collector.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_particles.h"
#include "engine/object_text.h"
#include "engine/object_volume_box.h"
#include "engine/scene_changes.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/matrix_measures.h"
#include "engine/sdl/mesh_upload.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/world.h"

namespace engine::sdl {

namespace {

// How far water and fog let the scene behind them show through at most.
constexpr float kWaterOpacity = 0.6f;
constexpr float kVolumeOpacity = 0.35f;

// The look of a surface without a material, and the start values for one that has a material.
const SurfaceLook kDefaultLook{{0.8f, 0.8f, 0.8f, 1.0f}, 0, false, true};

// The scale stands on the right, so it acts in the object's own space and leaves its position
// alone.
mat4 scaled(const mat4& world, const vec3& scale) {
    return world * mat4::compose(vec3(), quat(), scale);
}

// A missing material still draws, with the default look; a deleted, invisible or GUI one doesn't.
bool draws(const Material* material) {
    return material == nullptr || (!material->isDeleted() && material->getKind() != Material::KIND_INVISIBLE &&
                                   material->getKind() != Material::KIND_GUI);
}

}  // namespace

// One material has a separate look per use, because water and volumes cap its opacity.
size_t SceneCollector::LookKeyHash::operator()(const LookKey& key) const {
    return std::hash<const void*>()(key.material) * 3 + static_cast<size_t>(key.use);
}

size_t SceneCollector::BatchKeyHash::operator()(const BatchKey& key) const {
    size_t hash = std::hash<const void*>()(key.mesh);
    hash = hash * 31 + std::hash<const void*>()(key.look);
    hash = hash * 31 + static_cast<size_t>(key.surface);
    return hash * 2 + (key.mirrored ? 1 : 0);
}

SceneCollector::SceneCollector(GlTextureCache& textures)
    : textures_(textures), unitBox_(Mesh::create().shared()) {
    // One box serves every volume drawn as a plain box, scaled to the volume's size.
    unitBox_->addBoxSurface("box", vec3(1.0f));
}

void SceneCollector::collect(SceneRenderer& scene) {
    PhaseClock clock;
    const double prepareBefore = scene.phases().prepare;
    bool overflowed = false;
    const std::vector<SceneChanges::TouchedNode> touched = SceneChanges::takeTouchedNodes(overflowed);
    bool movesOverflowed = false;
    const std::vector<SceneChanges::TouchedNode> moved = SceneChanges::takeMovedRoots(movesOverflowed);
    // Runs every frame, before the staleness test, because it also brings new colours and textures
    // into looks_.
    const bool looksChanged = refreshLooks();
    bool stale = keptBatchesStale(scene, looksChanged, overflowed);
    if (!stale) {
        // First, so that no instance of a deleted object is looked at below.
        update(scene, touched);
        // A counter that differs from the one noted at the end of the last collect tells the
        // batches that some child moved.
        const bool childMoves = SceneChanges::childMoves() != childMovesSeen_;
        std::vector<const Node*> movedRoots;
        for (const SceneChanges::TouchedNode& entry : moved) {
            // A deleted root's instances went with it above.
            if (const std::shared_ptr<Node> root = entry.node.lock(); root != nullptr && !root->isDeleted()) {
                movedRoots.push_back(root.get());
            }
        }
        PhaseClock uploads;
        for (const auto& batch : batches_) {
            // When the list of moved roots overflowed, null is passed in its place. A batch that
            // can't follow the moves makes everything stale, so the remaining ones need no look:
            // the rebuild drops them all.
            if (!batch->followMoves(childMoves, movesOverflowed ? nullptr : &movedRoots)) {
                stale = true;
                break;
            }
        }
        scene.phases().prepare += uploads.lap();
    }
    if (stale) {
        rebuild(scene);
    }
    // Noted after a possible rebuild, so moves it has already taken in don't count again next
    // frame.
    childMovesSeen_ = SceneChanges::childMoves();
    for (const auto& batch : batches_) {
        scene.addBatch(*batch);
    }
    for (const FrameSurface& item : frameSurfaces_) {
        addFrameSurface(scene, item);
    }
    // Upload time was booked under prepare, so its growth is taken off: if the whole call took 5
    // and prepare rose from 1 to 3, collect is 3.
    scene.phases().collect = clock.lap() - (scene.phases().prepare - prepareBefore);
}

bool SceneCollector::keptBatchesStale(const SceneRenderer& scene, bool looksChanged, bool overflowed) const {
    // Any changed shortcut forces a rebuild, since they decide how meshes are welded, which sides
    // are hidden and what is baked. With keepBatches off, this is true on every frame.
    if (!built_ || looksChanged || overflowed || !scene.shortcuts().keepBatches ||
        !(scene.shortcuts() == shortcutsSeen_)) {
        return true;
    }
    return std::any_of(batches_.begin(), batches_.end(), [](const auto& batch) { return batch->sourceChanged(); });
}

void SceneCollector::rebuild(SceneRenderer& scene) {
    // These go together because they point into each other: index_ and held_ hold plain pointers
    // to batches, and the batch keys hold addresses of entries in looks_.
    batches_.clear();
    index_.clear();
    grids_.clear();
    held_.clear();
    frameSurfaces_.clear();
    looks_.clear();
    held_.reserve(World::getNodes().size());
    for (const std::shared_ptr<Node>& node : World::getNodes()) {
        if (node->isObject() && node->isEnabledInHierarchy()) {
            gather(scene, static_cast<Object&>(*node));
        }
    }
    // Nothing was kept, so the whole list is sorted.
    orderFrameSurfaces(0);
    PhaseClock uploads;
    finishBatches(scene.shortcuts());
    scene.phases().prepare += uploads.lap();
    built_ = true;
    shortcutsSeen_ = scene.shortcuts();
}

void SceneCollector::update(SceneRenderer& scene, const std::vector<SceneChanges::TouchedNode>& touched) {
    if (touched.empty()) {
        return;
    }
    // Everything the touched subtrees held goes, before anything is gathered again: a gone
    // node's address may already be another node's.
    std::unordered_set<const Node*> forgotten;
    // A gone node is looked up by its address alone and never read. A living one is walked with
    // its disabled members too, as they may have been enabled when they were gathered.
    for (const SceneChanges::TouchedNode& entry : touched) {
        const std::shared_ptr<Node> node = entry.node.lock();
        if (node == nullptr || node->isDeleted()) {
            forget(entry.address, forgotten);
        } else {
            forEachIn(*node, false, [&](Node& member) { forget(&member, forgotten); });
        }
    }
    // One pass removes the listed surfaces of all forgotten objects, instead of one pass per
    // object. The rest stay in order, which the merge below relies on.
    if (!forgotten.empty()) {
        std::erase_if(frameSurfaces_, [&](const FrameSurface& item) { return forgotten.contains(item.object); });
    }
    const size_t keptFrameSurfaces = frameSurfaces_.size();
    for (const SceneChanges::TouchedNode& entry : touched) {
        const std::shared_ptr<Node> node = entry.node.lock();
        // A node disabled since then has been forgotten above and simply isn't gathered again.
        if (node == nullptr || node->isDeleted() || !node->isEnabledInHierarchy()) {
            continue;
        }
        forEachIn(*node, true, [&](Node& member) {
            // Nested touched subtrees meet the same objects twice.
            if (member.isObject() && !held_.contains(&member)) {
                gather(scene, static_cast<Object&>(member));
            }
        });
    }
    orderFrameSurfaces(keptFrameSurfaces);
    // The index goes first: it holds plain pointers to the batches, and asking an erased one
    // whether it is empty would read freed memory.
    std::erase_if(index_, [](const auto& item) { return item.second->empty(); });
    std::erase_if(batches_, [](const auto& batch) { return batch->empty(); });
    // Done before finishBatches, because the anchor is part of the key by which batches share a
    // grid.
    for (const auto& batch : batches_) {
        batch->anchorIfOneRoot();
    }
    PhaseClock uploads;
    finishBatches(scene.shortcuts());
    scene.phases().prepare += uploads.lap();
}

void SceneCollector::forget(const Node* object, std::unordered_set<const Node*>& forgotten) {
    const auto found = held_.find(object);
    // An object that holds nothing is passed over, so nested touched subtrees can ask for the same
    // one twice.
    if (found == held_.end()) {
        return;
    }
    found->second.forEachPlace([&](const Place& place) {
        // The batch's last instance fills the gap.
        if (const Node* moved = place.batch->remove(place.slot)) {
            // Removing slot 1 of 5 moves the instance in slot 4 to slot 1, so its owner's place
            // must be rewritten or a later removal would hit the wrong instance. Comparing batches
            // is enough: the surface number is part of the batch key, so an object has at most one
            // place in a batch.
            held_.at(moved).forEachPlace([&](Place& other) {
                if (other.batch == place.batch) {
                    other.slot = place.slot;
                }
            });
        }
    });
    if (found->second.drawnEachFrame) {
        forgotten.insert(object);
    }
    // Erased only after the loop, which is still reading the places stored in this entry.
    held_.erase(found);
}

template <class Visit>
void SceneCollector::forEachIn(Node& node, bool enabledOnly, Visit&& visit) {
    // The start node is visited without a test, so a caller that wants enabled nodes only checks
    // it first. Below it, a disabled member hides its whole subtree.
    visit(node);
    node.forEachMember([&](Node& member) {
        if (!enabledOnly || member.isEnabled()) {
            forEachIn(member, enabledOnly, visit);
        }
    });
}

void SceneCollector::gather(SceneRenderer& scene, Object& object) {
    // The entry is made even if the object turns out to draw nothing, which lets update see that
    // it has been gathered.
    Held& held = held_[&object];
    if (object.getType() == Node::OBJECT_MESH_STATIC || object.getType() == Node::OBJECT_MESH_DYNAMIC) {
        keepSurfaces(scene, object, held);
        return;
    }
    // Surface -1 stands for the whole object, which addFrameSurface passes to addObject.
    frameSurfaces_.push_back({&object, -1, object.getSerial()});
    held.drawnEachFrame = true;
}

void SceneCollector::keepSurfaces(SceneRenderer& scene, Object& object, Held& held) {
    const MeshPtr& mesh = object.getMesh();
    const GpuMesh* gpuMesh = mesh ? gpuMeshOf(scene, mesh.shared()) : nullptr;
    if (gpuMesh == nullptr) {
        return;
    }
    // One record serves all surfaces, as they share the object's transform and stamps.
    const InstanceRecord record = InstanceRecord::of(object);
    // The object and the uploaded mesh may disagree on the number of surfaces; only those both
    // have are used.
    const int surfaces = std::min(object.getNumSurfaces(), static_cast<int>(gpuMesh->surfaces().size()));
    for (int s = 0; s < surfaces; ++s) {
        const Look& look = lookOf(object.getMaterial(s).get(), Use::Solid);
        if (!look.look.has_value()) {
            continue;
        }
        // The choice is made per surface: one object can have opaque surfaces in batches and
        // transparent ones in the frame list.
        if (look.look->transparent) {
            frameSurfaces_.push_back({&object, s, object.getSerial()});
            held.drawnEachFrame = true;
            continue;
        }
        // The look's address stands for material and use together. Mirrored instances are kept
        // apart because their triangles wind the other way.
        const BatchKey key{gpuMesh, s, &look, linearDeterminant(record.matrix) < 0.0f};
        // A reference into the index, so assigning to it below also registers the new batch.
        // Batches are allocated one by one, which keeps these pointers valid while batches_ grows.
        InstanceBatch*& batch = index_[key];
        if (batch == nullptr) {
            batches_.push_back(std::make_unique<InstanceBatch>(mesh.shared(), *gpuMesh, s, *look.look));
            batch = batches_.back().get();
        }
        held.add({batch, batch->add(record)});
    }
}

void SceneCollector::finishBatches(const RenderShortcuts& shortcuts) {
    // Grids come before uploads, which need to know the covered sides.
    if (shortcuts.hideCoveredSides) {
        placeOnGrids();
    }
    for (const auto& batch : batches_) {
        if (batch->needsUpload()) {
            batch->upload(shortcuts.hideCoveredSides, shortcuts.bakeSmallInstances);
        }
    }
    // Changes are forgotten only after all uploads, since batches with different materials can
    // share a grid and each must still find them.
    for (const auto& [key, shared] : grids_) {
        if (const std::shared_ptr<BoxGrid> grid = shared.lock()) {
            grid->forgetChanges();
        }
    }
}

void SceneCollector::placeOnGrids() {
    // Instances of one box under one anchor share a grid, whatever their material. A box
    // with holes in its texture covers nothing and draws every side.
    for (const auto& batch : batches_) {
        if (!batch->shape().isBox || batch->look().holed || !batch->needsGrid()) {
            continue;
        }
        // The map holds weak pointers and the batches own the grid, so it goes with the last batch
        // that uses it. The anchor is in the key because matrices under different anchors are
        // relative to different nodes and can't be compared.
        std::weak_ptr<BoxGrid>& shared = grids_[{&batch->mesh(), &batch->shape(), batch->anchorNode()}];
        std::shared_ptr<BoxGrid> grid = shared.lock();
        if (grid == nullptr) {
            // The new grid is laid out from the first matrix of the batch that asks for it first.
            grid = std::make_shared<BoxGrid>(batch->shape().box, batch->firstMatrix());
            shared = grid;
        }
        batch->setGrid(std::move(grid));
    }
    // Cells filled since the last look, here or by new instances of placed batches, are
    // indexed before open sides are asked for.
    std::erase_if(grids_, [](const auto& item) { return item.second.expired(); });
    for (const auto& [key, shared] : grids_) {
        shared.lock()->seal();  // none expired: just cleared
    }
}

void SceneCollector::orderFrameSurfaces(size_t firstNew) {
    // The part before firstNew must already be in order; only the new tail is sorted and then
    // merged in. Kept 2, 5, 9 and new 7, 3 become 2, 3, 5, 7, 9.
    const auto middle = frameSurfaces_.begin() + static_cast<std::ptrdiff_t>(firstNew);
    std::sort(middle, frameSurfaces_.end());
    std::inplace_merge(frameSurfaces_.begin(), middle, frameSurfaces_.end());
}

void SceneCollector::addFrameSurface(SceneRenderer& scene, const FrameSurface& item) {
    if (item.surface < 0) {
        addObject(scene, *item.object);
        return;
    }
    const MeshPtr& mesh = item.object->getMesh();
    if (const GpuMesh* gpuMesh = mesh ? gpuMeshOf(scene, mesh.shared()) : nullptr) {
        addMeshSurface(scene, *item.object, *gpuMesh, item.surface, Use::Solid);
    }
}

void SceneCollector::addObject(SceneRenderer& scene, Object& object) {
    const mat4& world = object.getWorldTransform();
    switch (object.getType()) {
        case Node::OBJECT_TEXT: {
            const auto& text = static_cast<const ObjectText&>(object);
            SurfaceLook look;
            look.colour = text.getTextColor();
            // The text is scaled by its font size, so the wrap width is divided by it: width 6 at
            // size 2 wraps at 3 ems. A font size of zero or less gives 0 instead of a division by
            // zero.
            const float wrapEms = text.getFontSize() > 0.0f ? text.getWrapWidth() / text.getFontSize() : 0.0f;
            scene.addText(object.shared_from_this(), text.getText(), look, scaled(world, vec3(text.getFontSize())),
                          wrapEms);
            break;
        }
        case Node::OBJECT_VOLUME_BOX: {
            // A box the volume renderer doesn't take is drawn as a tinted unit box instead.
            if (scene.volumes().add(static_cast<const ObjectVolumeBox&>(object), textures_)) {
                break;
            }
            const Look& look = lookOf(object.getMaterial(0).get(), Use::Volume);
            const GpuMesh* box = gpuMeshOf(scene, unitBox_);
            if (look.look.has_value() && box != nullptr) {
                scene.addSurface(box, box->surfaces().front(), &look, *look.look,
                                 scaled(world, static_cast<const ObjectVolumeBox&>(object).getSize()));
            }
            break;
        }
        case Node::OBJECT_PARTICLES:
            scene.particles().add(static_cast<const ObjectParticles&>(object));
            break;
        // Skinned and water meshes come here, among others. Static and dynamic ones don't, as
        // their surfaces are listed one by one.
        default: {
            const MeshPtr& mesh = object.getMesh();
            const GpuMesh* gpuMesh = mesh ? gpuMeshOf(scene, mesh.shared()) : nullptr;
            if (gpuMesh == nullptr) {
                break;
            }
            const Use use = object.getType() == Node::OBJECT_WATER_MESH ? Use::Water : Use::Solid;
            const int surfaces = std::min(object.getNumSurfaces(), static_cast<int>(gpuMesh->surfaces().size()));
            for (int s = 0; s < surfaces; ++s) {
                addMeshSurface(scene, object, *gpuMesh, s, use);
            }
            break;
        }
    }
}

void SceneCollector::addMeshSurface(SceneRenderer& scene, Object& object, const GpuMesh& mesh, int surface,
                                    Use use) {
    const Look& look = lookOf(object.getMaterial(surface).get(), use);
    if (!look.look.has_value()) {
        return;
    }
    mat4 world = object.getWorldTransform();
    if (object.getType() == Node::OBJECT_MESH_SKINNED) {
        // Our clips move whole parts rigidly: the part's pose goes before the object's.
        const PartPose pose =
            static_cast<const ObjectMeshSkinned&>(object).getPartPose(object.getSurfaceName(surface));
        // Standing on the right, the pose acts first, within the object's space, and the object's
        // transform then carries the posed part into the world.
        world = world * mat4::compose(pose.position, pose.rotation, pose.scale);
    }
    const SurfaceShape& shape = mesh.surfaces()[static_cast<size_t>(surface)];
    // The bounding sphere is tested in world space: a radius of 2 under a scale of (1, 3, 1)
    // becomes 6, enough for the most stretched axis.
    if (!scene.isVisible(world.transformPoint(shape.centre), shape.radius * largestScale(world))) {
        return;
    }
    scene.addSurface(&mesh, shape, &look, *look.look, world);
}

const GpuMesh* SceneCollector::gpuMeshOf(SceneRenderer& scene, const std::shared_ptr<Mesh>& mesh) {
    const bool weld = scene.shortcuts().weldCorners;
    // The welding choice is folded into the revision, so switching it counts as a new mesh:
    // revision 5 becomes 11 welded and 10 unwelded, and no two combinations meet.
    const uint64_t revision = static_cast<uint64_t>(mesh->getRevision()) * 2 + (weld ? 1 : 0);
    return scene.meshes().meshFor(mesh, revision,
                                  [&](MeshGeometry& geometry) { buildMeshGeometry(*mesh, weld, geometry); });
}

const SceneCollector::Look& SceneCollector::lookOf(const Material* material, Use use) {
    const auto [found, inserted] = looks_.try_emplace(LookKey{material, use});
    Look& entry = found->second;
    // A material at the address of one that is gone is another material.
    const bool current = !inserted && (material == nullptr || entry.material.lock().get() == material);
    if (!current) {
        // A weak pointer, so the cache doesn't keep a material alive. The entry is overwritten in
        // place, and its address stays good as a key.
        entry.material = material != nullptr ? material->weak_from_this() : std::weak_ptr<const Material>();
        entry.look = resolve(material, use);
    }
    return entry;
}

// Resolves every look again. A new colour or texture is taken over without being reported; only a
// look that appears, vanishes or changes in transparency or holes counts as a change, because
// those decide whether a surface belongs in a batch, in the frame list or on a grid.
bool SceneCollector::refreshLooks() {
    bool changed = false;
    for (auto& [key, entry] : looks_) {
        const std::shared_ptr<const Material> material = entry.material.lock();
        // The key's pointer is followed only while the weak pointer still yields that same
        // material; otherwise the look becomes empty. The lock keeps the material alive while it
        // is resolved.
        const std::optional<SurfaceLook> look =
            key.material == nullptr || material.get() == key.material ? resolve(key.material, key.use)
                                                                       : std::nullopt;
        changed = changed || look.has_value() != entry.look.has_value() ||
                  (look.has_value() &&
                   (look->transparent != entry.look->transparent || look->holed != entry.look->holed));
        if (look.has_value() && entry.look.has_value()) {
            *entry.look = *look;
        } else {
            entry.look = look;
        }
    }
    return changed;
}

std::optional<SurfaceLook> SceneCollector::resolve(const Material* material, Use use) {
    if (!draws(material)) {
        return std::nullopt;
    }
    SurfaceLook look = kDefaultLook;
    if (material != nullptr) {
        look.colour = material->getParameterColor("albedo_color");
        look.texture = textures_.get(material->getTexture(0));
        look.holed = textures_.hasHoles(material->getTexture(0));
        // An alpha below 1 makes a surface transparent whatever the material's kind.
        look.transparent = material->getKind() == Material::KIND_TRANSPARENT || look.colour.w < 1.0f;
        look.lit = material->getKind() != Material::KIND_VOLUME;
    }
    switch (use) {
        case Use::Water:
            // A cap, not a fixed value: an alpha of 0.9 drops to 0.6, while 0.3 stays. It comes
            // after the material's own values, which would otherwise overwrite it.
            look.colour.w = std::min(look.colour.w, kWaterOpacity);
            look.transparent = true;
            break;
        case Use::Volume:
            // A box whose material is not a volume shows the material's tint.
            look.colour.w = std::min(look.colour.w, kVolumeOpacity);
            look.transparent = true;
            look.lit = false;
            break;
        case Use::Solid:
            break;
    }
    return look;
}

}  // namespace engine::sdl
