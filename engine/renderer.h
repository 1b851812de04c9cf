#pragma once

#include "engine/mat4.h"
#include "engine/ptr.h"

namespace engine {

class Material;
class Shader;
class Texture;

// The scene renderer's current frame as later passes see it.
class Renderer {
  public:
    // The colour texture the scene was drawn into; passes that bind it draw over the scene.
    static const Ptr<Texture>& getTextureColor();
    static void setProjection(const mat4& projection);
    static const mat4& getProjection();
    // Makes the shader current for the pass and gives it the material's parameters.
    static void setShaderParameters(int pass, const Ptr<Shader>& shader, const Ptr<Material>& material,
                                    bool overrideMaterial);
};

}  // namespace engine
