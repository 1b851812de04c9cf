#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/ptr.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace engine::sdl {

// GL copies of engine textures, uploaded on first use and again whenever a texture's
// revision moves. Copies of textures that are gone are freed by collect().
class GlTextureCache {
  public:
    GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // 0 for an empty handle or a texture without 2D pixels.
    GLuint get(const Ptr<Texture>& texture);
    // The same for 3D pixels, as a GL_TEXTURE_3D.
    GLuint get3D(const Ptr<Texture>& texture);
    // Whether a 2D texture has texels the scene shader drops (alpha 0); false for none.
    bool hasHoles(const Ptr<Texture>& texture);
    // One opaque white texel: what untextured surfaces sample.
    GLuint white() const { return white_; }

    // Once per frame.
    void collect();

    // Uploads a picture into `name` (2D, linear filtering, mipmaps, repeating).
    static void upload(GLuint name, const Image& pixels);
    // Uploads a volume into `name` (3D, linear filtering, no mipmaps, clamped at the edges).
    static void upload3D(GLuint name, const Image& pixels);

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint name = 0;
        uint64_t revision = 0;
        bool volume = false;
        bool holes = false;
    };

    GLuint fetch(const Ptr<Texture>& texture, bool volume);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace engine::sdl
