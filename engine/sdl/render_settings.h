#pragma once

#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine::sdl {

// What a render preset switches in this renderer.
struct RenderSettings {
    int samples = 0;               // multisampling; 0 is off
    float resolutionScale = 1.0f;  // the scene's pixels per window pixel
    vec4 background{0.05f, 0.06f, 0.09f, 1.0f};
    vec3 lightDirection{-0.4f, 0.3f, -1.0f};  // where the light travels, z up
    vec3 lightColour{0.8f, 0.8f, 0.75f};
    vec3 ambient{0.35f, 0.35f, 0.4f};
};

}  // namespace engine::sdl
