#include "engine/sdl/scene_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_particles.h"
#include "engine/object_text.h"
#include "engine/object_volume_box.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/world.h"

namespace engine::sdl {

namespace {

// How far water and fog let the scene behind them show through at most.
constexpr float kWaterOpacity = 0.6f;
constexpr float kVolumeOpacity = 0.35f;

const SurfaceLook kDefaultLook{{0.8f, 0.8f, 0.8f, 1.0f}, 0, false, true};

void appendSurfaces(const Mesh& mesh, std::vector<SceneVertex>& vertices, std::vector<uint32_t>& indices) {
    for (int s = 0; s < mesh.getNumSurfaces(); ++s) {
        const Mesh::Surface& surface = mesh.getSurface(s);
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t v = 0; v < surface.positions.size(); ++v) {
            const vec3& p = surface.positions[v];
            const vec3 n = v < surface.normals.size() ? surface.normals[v] : vec3(0.0f, 0.0f, 1.0f);
            const vec2 uv = v < surface.uvs.size() ? surface.uvs[v] : vec2();
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
        }
        for (const unsigned int index : surface.indices) {
            // An index past the surface's vertices would read another surface's; drop it whole.
            indices.push_back(index < surface.positions.size() ? base + index : base);
        }
    }
}

// How much a transform can stretch a bounding sphere.
float largestScale(const mat4& world) {
    const vec3 scale = world.getScale();
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

mat4 scaled(const mat4& world, const vec3& scale) {
    return world * mat4::compose(vec3(), quat(), scale);
}

}  // namespace

size_t SceneCollector::LookKeyHash::operator()(const LookKey& key) const {
    return std::hash<const void*>()(key.material) * 3 + static_cast<size_t>(key.use);
}

SceneCollector::SceneCollector(GlTextureCache& textures)
    : textures_(textures), unitBox_(Mesh::create().shared()) {
    unitBox_->addBoxSurface("box", vec3(1.0f));
}

void SceneCollector::collect(SceneRenderer& scene) {
    ++frame_;
    ranges_.clear();
    for (const std::shared_ptr<Node>& node : World::getNodes()) {
        if (node->isObject() && node->isEnabledInHierarchy()) {
            addObject(scene, static_cast<Object&>(*node), node);
        }
    }
    // A material nobody drew with this frame may be gone, and its address reused.
    std::erase_if(looks_, [this](const auto& item) { return item.second.frame != frame_; });
}

void SceneCollector::addObject(SceneRenderer& scene, Object& object, const std::shared_ptr<Node>& owner) {
    const mat4& world = object.getWorldTransform();
    switch (object.getType()) {
        case Node::OBJECT_TEXT: {
            const auto& text = static_cast<const ObjectText&>(object);
            SurfaceLook look;
            look.colour = text.getTextColor();
            const float wrapEms = text.getFontSize() > 0.0f ? text.getWrapWidth() / text.getFontSize() : 0.0f;
            scene.addText(owner, text.getText(), look, scaled(world, vec3(text.getFontSize())), wrapEms);
            break;
        }
        case Node::OBJECT_VOLUME_BOX: {
            if (scene.volumes().add(static_cast<const ObjectVolumeBox&>(object), textures_)) {
                break;
            }
            const Look& look = lookOf(object.getMaterial(0).get(), Use::Volume);
            const MeshRanges& box = rangesOf(scene, unitBox_);
            if (look.look.has_value() && box.mesh != nullptr) {
                scene.addSurface(box.mesh, 0, box.mesh->indexCount(), &look, *look.look,
                                 scaled(world, static_cast<const ObjectVolumeBox&>(object).getSize()));
            }
            break;
        }
        case Node::OBJECT_PARTICLES:
            scene.particles().add(static_cast<const ObjectParticles&>(object));
            break;
        default:
            addMeshSurfaces(scene, object, world);
            break;
    }
}

void SceneCollector::addMeshSurfaces(SceneRenderer& scene, Object& object, const mat4& world) {
    const MeshPtr& mesh = object.getMesh();
    if (!mesh) {
        return;
    }
    const MeshRanges& ranges = rangesOf(scene, mesh.shared());
    if (ranges.mesh == nullptr) {
        return;
    }
    const bool skinned = object.getType() == Node::OBJECT_MESH_SKINNED;
    const Use use = object.getType() == Node::OBJECT_WATER_MESH ? Use::Water : Use::Solid;
    const int surfaces = std::min(object.getNumSurfaces(), static_cast<int>(ranges.surfaces.size()));
    for (int s = 0; s < surfaces; ++s) {
        const Look& look = lookOf(object.getMaterial(s).get(), use);
        if (!look.look.has_value()) {
            continue;
        }
        mat4 surfaceWorld = world;
        if (skinned) {
            // Our clips move whole parts rigidly: the part's pose goes before the object's.
            const PartPose pose =
                static_cast<const ObjectMeshSkinned&>(object).getPartPose(object.getSurfaceName(s));
            surfaceWorld = world * mat4::compose(pose.position, pose.rotation, pose.scale);
        }
        const SurfaceRange& range = ranges.surfaces[static_cast<size_t>(s)];
        if (!scene.isVisible(surfaceWorld.transformPoint(range.centre),
                             range.radius * largestScale(surfaceWorld))) {
            continue;
        }
        scene.addSurface(ranges.mesh, range.first, range.count, &look, *look.look, surfaceWorld);
    }
}

const SceneCollector::MeshRanges& SceneCollector::rangesOf(SceneRenderer& scene,
                                                           const std::shared_ptr<Mesh>& mesh) {
    auto [found, inserted] = ranges_.try_emplace(mesh.get());
    MeshRanges& ranges = found->second;
    if (!inserted) {
        return ranges;
    }
    ranges.mesh = scene.meshes().meshFor(
        mesh, static_cast<uint64_t>(mesh->getRevision()),
        [&](auto& vertices, auto& indices) { appendSurfaces(*mesh, vertices, indices); });
    int first = 0;
    for (int s = 0; s < mesh->getNumSurfaces(); ++s) {
        const Mesh::Surface& surface = mesh->getSurface(s);
        const int count = static_cast<int>(surface.indices.size());
        const vec3 centre = (surface.boundMin + surface.boundMax) * 0.5f;
        ranges.surfaces.push_back({first, count, centre, (surface.boundMax - centre).length()});
        first += count;
    }
    return ranges;
}

const SceneCollector::Look& SceneCollector::lookOf(const Material* material, Use use) {
    Look& entry = looks_[{material, use}];
    if (entry.frame == frame_) {
        return entry;
    }
    entry.frame = frame_;
    entry.look.reset();
    const bool draws =
        material == nullptr || (!material->isDeleted() && material->getKind() != Material::KIND_INVISIBLE &&
                                material->getKind() != Material::KIND_GUI);
    if (draws) {
        entry.look = resolve(material, use);
    }
    return entry;
}

SurfaceLook SceneCollector::resolve(const Material* material, Use use) {
    SurfaceLook look = kDefaultLook;
    if (material != nullptr) {
        look.colour = material->getParameterColor("albedo_color");
        look.texture = textures_.get(material->getTexture(0));
        look.transparent = material->getKind() == Material::KIND_TRANSPARENT || look.colour.w < 1.0f;
        look.lit = material->getKind() != Material::KIND_VOLUME;
    }
    switch (use) {
        case Use::Water:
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
