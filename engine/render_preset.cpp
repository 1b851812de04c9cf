/*
 * Reads a preset from JSON into one shared set of values that the renderer can query. load() fills
 * a local copy and assigns it at the end, so a failed read leaves the current set untouched.
 */
#include "engine/render_preset.h"

#include <algorithm>

#include "engine/json_file.h"

namespace engine {
namespace {

constexpr int kMaxSamples = 16;

RenderPreset::Values& current() {
    static RenderPreset::Values values;
    return values;
}

}  // namespace

bool RenderPreset::load(const std::string& resolvedPath) {
    nlohmann::json document;
    if (!JsonFile::read(resolvedPath, "Render preset", document)) {
        return false;
    }
    // Absent keys fall back to these defaults, not to the previous preset, so the result doesn't
    // depend on load order.
    const Values defaults;
    Values values;
    // Out-of-range numbers are clamped, not rejected: 64 samples become 16, and a resolution scale
    // of 4 becomes 2.
    values.samples = std::clamp(JsonFile::getInt(document, "samples", defaults.samples), 0, kMaxSamples);
    values.resolutionScale =
        std::clamp(JsonFile::getFloat(document, "resolution_scale", defaults.resolutionScale), 0.25f, 2.0f);
    values.background = JsonFile::getVec4(document, "background", defaults.background);
    values.lightDirection = JsonFile::getVec3(document, "light_direction", defaults.lightDirection);
    values.lightColour = JsonFile::getVec3(document, "light_colour", defaults.lightColour);
    values.ambient = JsonFile::getVec3(document, "ambient", defaults.ambient);
    current() = values;
    return true;
}

const RenderPreset::Values& RenderPreset::getCurrent() {
    return current();
}

void RenderPreset::reset() {
    current() = Values();
}

}  // namespace engine
