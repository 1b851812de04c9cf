/*
 * Keeps one GL texture per engine texture and hands out its name. Lookups go through fetch(),
 * which returns the stored name while the same object has the same revision and otherwise uploads
 * the pixels again. Entries hold weak references, so the cache does not keep textures alive, and
 * collect() frees the names of those that are gone. Construction, lookups, collection and
 * destruction all make GL calls and need the context to be current.
 */
#include "engine/sdl/gl_texture_cache.h"

#include "engine/image.h"
#include "engine/texture.h"

namespace engine::sdl {

namespace {

struct GlFormat {
    GLenum internal;
    GLenum external;
};

GlFormat glFormatOf(int format) {
    switch (format) {
        case Image::FORMAT_R8:
            return {GL_R8, GL_RED};
        case Image::FORMAT_RG8:
            return {GL_RG8, GL_RG};
        case Image::FORMAT_RGB8:
            return {GL_RGB8, GL_RGB};
        default:
            return {GL_RGBA8, GL_RGBA};
    }
}

// Looks at every fourth byte from offset 3, the alpha of each RGBA texel. Only exactly 0 counts,
// so an alpha of 1 is no hole, and formats without alpha have none.
bool hasClearTexels(const Image& pixels) {
    if (pixels.getFormat() != Image::FORMAT_RGBA8) {
        return false;
    }
    const uint8_t* texels = pixels.getPixels();
    for (size_t alpha = 3; alpha < pixels.getSize(); alpha += 4) {
        if (texels[alpha] == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter expects mipmaps. With only level 0 present, the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries_) {
        glDeleteTextures(1, &entry.name);
    }
    glDeleteTextures(1, &white_);
}

void GlTextureCache::upload(GLuint name, const Image& pixels) {
    const GlFormat format = glFormatOf(pixels.getFormat());
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. An RGB8 row 5 texels wide takes 15 bytes, and the default alignment
    // of 4 would make GL step 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internal), pixels.getWidth(), pixels.getHeight(),
                 0, format.external, GL_UNSIGNED_BYTE, pixels.getPixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Mipmaps are derived from level 0, so this must follow the pixel upload and be repeated with
    // each one.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlTextureCache::upload3D(GLuint name, const Image& pixels) {
    const GlFormat format = glFormatOf(pixels.getFormat());
    glBindTexture(GL_TEXTURE_3D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, static_cast<GLint>(format.internal), pixels.getWidth(), pixels.getHeight(),
                 pixels.getDepth(), 0, format.external, GL_UNSIGNED_BYTE, pixels.getPixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_3D, 0);
}

GLuint GlTextureCache::get(const Ptr<Texture>& texture) {
    return fetch(texture, false);
}

GLuint GlTextureCache::get3D(const Ptr<Texture>& texture) {
    return fetch(texture, true);
}

bool GlTextureCache::hasHoles(const Ptr<Texture>& texture) {
    // fetch() goes first because it brings `holes` up to date. When it returns 0, the map lookup
    // is skipped and no empty entry is created.
    return fetch(texture, false) != 0 && entries_[texture.get()].holes;
}

GLuint GlTextureCache::fetch(const Ptr<Texture>& texture, bool volume) {
    if (!texture.isValid()) {
        return 0;
    }
    const Image& pixels = texture->getPixels();
    // A texture whose pixels are of the other kind gives 0 here, before its entry is touched.
    if (!pixels.isLoaded() || pixels.getType() != (volume ? Image::IMAGE_3D : Image::IMAGE_2D)) {
        return 0;
    }
    Entry& entry = entries_[texture.get()];
    // A different object at a recycled address counts as new.
    const bool sameObject = entry.name != 0 && entry.owner.lock() == texture.shared();
    if (sameObject && entry.revision == texture->getRevision()) {
        return entry.name;
    }
    // A GL name keeps the target it was first bound to, so a texture that turned from 2D to
    // 3D (or back) needs a fresh one.
    if (entry.name != 0 && entry.volume != volume) {
        glDeleteTextures(1, &entry.name);
        entry.name = 0;
    }
    if (entry.name == 0) {
        glGenTextures(1, &entry.name);
    }
    entry.owner = texture.shared();
    entry.revision = texture->getRevision();
    entry.volume = volume;
    // Scanned once per upload and stored, so hasHoles() need not walk the pixels on every call.
    entry.holes = !volume && hasClearTexels(pixels);
    if (volume) {
        upload3D(entry.name, pixels);
    } else {
        upload(entry.name, pixels);
    }
    return entry.name;
}

// An entry stays only while its texture exists and is not marked deleted. The GL name is freed by
// hand, since Entry has no destructor that would do it.
void GlTextureCache::collect() {
    std::erase_if(entries_, [](const auto& item) {
        const Entry& entry = item.second;
        const auto owner = entry.owner.lock();
        if (owner && !owner->isDeleted()) {
            return false;
        }
        glDeleteTextures(1, &entry.name);
        return true;
    });
}

}  // namespace engine::sdl
