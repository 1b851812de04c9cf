#pragma once

#include <string>

#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine {

// A render preset file (".render"): what the renderer switches between quality levels.
class RenderPreset {
  public:
    struct Values {
        int samples = 0;               // multisampling; 0 is off
        float resolutionScale = 1.0f;  // scene pixels per window pixel, 0.25 to 2
        vec4 background{0.05f, 0.06f, 0.09f, 1.0f};
        vec3 lightDirection{-0.4f, 0.3f, -1.0f};  // where the light travels, z up
        vec3 lightColour{0.8f, 0.8f, 0.75f};
        vec3 ambient{0.35f, 0.35f, 0.4f};
    };

    // Makes the file's values current; a missing or broken file keeps the current ones and
    // gives one warning line. Render::loadSettings ends here.
    static bool load(const std::string& resolvedPath);
    static const Values& getCurrent();
    static void reset();
};

}  // namespace engine
