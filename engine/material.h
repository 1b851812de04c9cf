#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_object.h"
#include "engine/image.h"
#include "engine/ptr.h"
#include "engine/shader.h"
#include "engine/texture.h"
#include "engine/vec4.h"

namespace engine {

class Material;
using MaterialPtr = Ptr<Material>;

// How surfaces look: a kind, named float and colour parameters, texture slots and the passes it
// draws in. A material made with inherit() reads what it does not set from its parent.
class Material : public EngineObject, public std::enable_shared_from_this<Material> {
  public:
    enum KIND {
        KIND_OPAQUE = 0,
        KIND_TRANSPARENT,
        KIND_VOLUME,     // drawn as a 3D texture through a box (fog)
        KIND_INVISIBLE,  // never drawn; still takes part in intersections
        KIND_GUI,
    };

    static MaterialPtr create(const std::string& name);

    const std::string& getName() const { return name_; }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    KIND getKind() const;
    void setKind(KIND kind) { kind_ = kind; }
    static int findKindByName(const std::string& name);

    // A child that starts with no values of its own.
    MaterialPtr inherit() const;
    const MaterialPtr& getParent() const { return parent_; }

    void setParameterFloat(const std::string& name, float value);
    // The own value, else the parent's, else `fallback`.
    float getParameterFloat(const std::string& name, float fallback = 0.0f) const;
    void setParameterColor(const std::string& name, const vec4& value);
    vec4 getParameterColor(const std::string& name, const vec4& fallback = vec4(1, 1, 1, 1)) const;

    // Slot 0 is the base colour map. Images are copied into a texture that the renderer uploads.
    void setTexture(int slot, const TexturePtr& texture);
    void setTextureImage(int slot, const ImagePtr& image);
    // Resolved through the data folder; a missing picture gives the texture's placeholder.
    void setTexturePath(int slot, const std::string& path);
    TexturePtr getTexture(int slot) const;
    // The image last given for the slot, 3D ones included (volume materials sample those).
    ImagePtr getTextureImage(int slot) const;

    // Passes: "imgui" for the GUI material, "ambient" for scene materials.
    void addPass(const std::string& pass, const std::string& shader);
    ShaderPtr getShaderForce(const std::string& pass) const;
    // -1 when the material has no such pass.
    int getRenderPass(const std::string& pass) const;

    // Frees nothing under a live handle; the material is only marked.
    void deleteLater() { markDeleted(); }

  private:
    explicit Material(std::string name) : name_(std::move(name)) {}
    // The own entry for `key`, else the nearest parent's; null when none has one.
    template <class Map>
    const typename Map::mapped_type* findInChain(Map Material::*member,
                                                 const typename Map::key_type& key) const;

    std::string name_;
    std::string path_;
    int kind_ = -1;  // -1: the parent's, or opaque
    MaterialPtr parent_;
    std::map<std::string, float> floats_;
    std::map<std::string, vec4> colors_;
    std::map<int, TexturePtr> textures_;
    std::map<int, ImagePtr> images_;
    std::vector<std::pair<std::string, ShaderPtr>> passes_;
};

}  // namespace engine
