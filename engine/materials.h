#pragma once

#include <string>

#include "engine/material.h"

namespace engine {

// Every material by its file path, plus the built-in ones made in code ("imgui").
class Materials {
  public:
    // A ".mat" file, loaded once per resolved path. Empty, with one warning line, when the file
    // is missing or broken.
    static MaterialPtr findMaterialByPath(const std::string& path);
    // A built-in material by name: "imgui" draws the GUI's coloured, textured 2D triangles.
    static MaterialPtr findManualMaterial(const std::string& name);
    // Forgets the loaded files (tests that rewrite them).
    static void clearCache();
};

}  // namespace engine
