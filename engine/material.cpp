/*
 * Stores the look of a surface and answers reads by walking from the material up through its
 * parents, so the nearest value wins. Setters write to the material they are called on. A parent
 * is linked rather than copied, so a later change to it shows in children that have not set that
 * value themselves. The map-held values share findInChain(), while the kind and the passes have
 * loops of their own.
 */
#include "engine/material.h"

#include <array>
#include <cmath>

#include "engine/data_folder.h"
#include "engine/main_thread.h"

namespace engine {
namespace {

// The order must match Material::KIND, because findKindByName() returns the array index and
// callers cast it to the enum: "volume" sits at index 2, the value of KIND_VOLUME.
constexpr std::array<const char*, 5> kKindNames = {"opaque", "transparent", "volume", "invisible", "gui"};

}  // namespace

// The member pointer selects the map, so one loop serves floats, colours, textures and images. An
// entry holding an empty pointer still counts as found, so an empty texture set on a child hides
// the parent's.
template <class Map>
const typename Map::mapped_type* Material::findInChain(Map Material::*member,
                                                       const typename Map::key_type& key) const {
    for (const Material* at = this; at != nullptr; at = at->parent_.get()) {
        const Map& values = at->*member;
        if (auto found = values.find(key); found != values.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

MaterialPtr Material::create(const std::string& name) {
    return MaterialPtr(std::shared_ptr<Material>(new Material(name)));
}

Material::KIND Material::getKind() const {
    for (const Material* at = this; at != nullptr; at = at->parent_.get()) {
        if (at->kind_ >= 0) {
            return static_cast<KIND>(at->kind_);
        }
    }
    return KIND_OPAQUE;
}

int Material::findKindByName(const std::string& name) {
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == kKindNames[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

MaterialPtr Material::inherit() const {
    MaterialPtr child = create(name_);
    child->path_ = path_;
    // shared_from_this() needs a material that a shared pointer already owns, which create() and
    // the private constructor ensure. The cast is there because parent_ is a handle to a non-const
    // material.
    child->parent_ = MaterialPtr(std::const_pointer_cast<Material>(shared_from_this()));
    return child;
}

void Material::setParameterFloat(const std::string& name, float value) {
    // NaN and infinities are dropped, and an earlier value for the name stays in place.
    if (std::isfinite(value)) {
        floats_[name] = value;
    }
}

float Material::getParameterFloat(const std::string& name, float fallback) const {
    const auto* found = findInChain(&Material::floats_, name);
    return found != nullptr ? *found : fallback;
}

void Material::setParameterColor(const std::string& name, const vec4& value) {
    colors_[name] = value;
}

vec4 Material::getParameterColor(const std::string& name, const vec4& fallback) const {
    const auto* found = findInChain(&Material::colors_, name);
    return found != nullptr ? *found : fallback;
}

void Material::setTexture(int slot, const TexturePtr& texture) {
    ENGINE_ASSERT_MAIN_THREAD();
    textures_[slot] = texture;
}

void Material::setTextureImage(int slot, const ImagePtr& image) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!image) {
        return;
    }
    // A copy: the caller may go on changing its image on another thread.
    images_[slot] = Image::create(image);
    // The slot's texture is reused, so repeated updates (the fog) upload into one texture.
    TexturePtr& texture = textures_[slot];
    // Looks at this material's own slot and not the parent's, so a child gets a texture of its own
    // instead of overwriting the one its parent shows.
    if (!texture) {
        texture = Texture::create();
    }
    texture->setImage(images_[slot]);
}

void Material::setTexturePath(int slot, const std::string& path) {
    TexturePtr texture = Texture::create();
    texture->load(DataFolder::resolve(path).c_str(), TEXTURE_SAMPLER_FILTER_LINEAR);
    setTexture(slot, texture);
}

TexturePtr Material::getTexture(int slot) const {
    const auto* found = findInChain(&Material::textures_, slot);
    return found != nullptr ? *found : TexturePtr();
}

ImagePtr Material::getTextureImage(int slot) const {
    const auto* found = findInChain(&Material::images_, slot);
    return found != nullptr ? *found : ImagePtr();
}

void Material::addPass(const std::string& pass, const std::string& shader) {
    passes_.emplace_back(pass, makePtr<Shader>(shader));
}

// A child's pass hides a parent's pass of the same name; within one material the first one added
// wins.
ShaderPtr Material::getShaderForce(const std::string& pass) const {
    for (const Material* at = this; at != nullptr; at = at->parent_.get()) {
        for (const auto& [name, shader] : at->passes_) {
            if (name == pass) {
                return shader;
            }
        }
    }
    return {};
}

// The number is the position within the material that holds the pass, not a position counted over
// the whole chain.
int Material::getRenderPass(const std::string& pass) const {
    for (const Material* at = this; at != nullptr; at = at->parent_.get()) {
        for (size_t i = 0; i < at->passes_.size(); ++i) {
            if (at->passes_[i].first == pass) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

}  // namespace engine
