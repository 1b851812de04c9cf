/*
 * Loads material files into shared Material objects and keeps them in a map keyed by resolved
 * path, beside a second map for materials built in code. A lookup tries the cache, then reads the
 * JSON, loads the parent by calling itself, and lays the file's own values over an inherited
 * child. Failed lookups are cached too, as empty handles. The maps have no lock; both finders
 * assert the main thread.
 */
#include "engine/materials.h"

#include <cstdio>
#include <unordered_map>

#include "engine/data_folder.h"
#include "engine/json_file.h"
#include "engine/main_thread.h"

namespace engine {
namespace {

// A material file may inherit from another; chains longer than this are loops.
constexpr int kMaxParents = 8;

// `loading` counts the file loads now nested inside one another, which is how a loop of parents is
// noticed.
struct Library {
    std::unordered_map<std::string, MaterialPtr> files;
    std::unordered_map<std::string, MaterialPtr> manual;
    int loading = 0;
};

Library& library() {
    static Library instance;
    return instance;
}

MaterialPtr makeManual(const std::string& name) {
    if (name != "imgui") {
        return {};
    }
    MaterialPtr gui = Material::create(name);
    gui->setKind(Material::KIND_GUI);
    gui->addPass("imgui", "imgui");
    return gui;
}

// Values the file leaves out come from the parent, or from the defaults of a new material.
void applyMaterial(const nlohmann::json& document, const std::string& resolved, Material& material) {
    // The test for presence matters: setting a kind, even opaque, stops the parent's from being
    // used. An unknown kind under a transparent parent therefore ends up opaque, not transparent.
    if (document.contains("kind")) {
        const std::string kind = JsonFile::getString(document, "kind");
        const int kindValue = Material::findKindByName(kind);
        if (kindValue < 0) {
            std::printf("Material \"%s\": unknown kind \"%s\"; drawn opaque\n", resolved.c_str(),
                        kind.c_str());
        }
        material.setKind(kindValue < 0 ? Material::KIND_OPAQUE : static_cast<Material::KIND>(kindValue));
    }
    if (document.contains("color")) {
        material.setParameterColor("albedo_color", JsonFile::getVec4(document, "color", vec4(1, 1, 1, 1)));
    }
    if (const std::string texture = JsonFile::getString(document, "texture"); !texture.empty()) {
        material.setTexturePath(0, texture);
    }
    if (const auto parameters = document.find("parameters");
        parameters != document.end() && parameters->is_object()) {
        // The JSON type decides where a value goes: a number becomes a float parameter, anything
        // else is read as a colour with white as the fallback.
        for (const auto& [name, value] : parameters->items()) {
            if (value.is_number()) {
                material.setParameterFloat(name, JsonFile::getFloat(*parameters, name.c_str(), 0.0f));
            } else {
                material.setParameterColor(name,
                                           JsonFile::getVec4(*parameters, name.c_str(), vec4(1, 1, 1, 1)));
            }
        }
    }
}

}  // namespace

MaterialPtr Materials::findMaterialByPath(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    const std::string resolved = DataFolder::resolve(path);
    Library& lib = library();
    if (auto found = lib.files.find(resolved); found != lib.files.end()) {
        return found->second;
    }
    // Materials enter the cache after their parents are loaded, so a loop is not caught by the
    // lookup above. A file naming itself as parent goes eight loads deep, and the ninth call stops
    // here with an empty handle.
    if (lib.loading >= kMaxParents) {
        std::printf("Material \"%s\": parents nested too deep (a loop?)\n", resolved.c_str());
        return {};
    }
    ++lib.loading;
    nlohmann::json document;
    MaterialPtr material;
    if (JsonFile::read(resolved, "Material", document)) {
        MaterialPtr parent;
        if (const std::string parentPath = JsonFile::getString(document, "parent"); !parentPath.empty()) {
            parent = findMaterialByPath(parentPath);
        }
        // The "ambient" pass is added to materials without a parent; the others find it through
        // the chain. A parent that fails to load is treated like none.
        if (parent) {
            material = parent->inherit();
        } else {
            material = Material::create(path);
            material->addPass("ambient", "scene");
        }
        // inherit() copied the parent's path, so the file's own path has to replace it.
        material->setPath(path);
        applyMaterial(document, resolved, *material);
    }
    --lib.loading;
    // Stored even when empty, so a missing or broken file is read and reported once, until
    // clearCache().
    lib.files.emplace(resolved, material);
    return material;
}

MaterialPtr Materials::findManualMaterial(const std::string& name) {
    ENGINE_ASSERT_MAIN_THREAD();
    Library& lib = library();
    if (auto found = lib.manual.find(name); found != lib.manual.end()) {
        return found->second;
    }
    MaterialPtr material = makeManual(name);
    lib.manual.emplace(name, material);
    return material;
}

void Materials::clearCache() {
    library().files.clear();
}

}  // namespace engine
