#pragma once

#include <cstdint>
#include <memory>

#include "engine/blob.h"
#include "engine/engine_object.h"
#include "engine/image.h"
#include "engine/ptr.h"

namespace engine {

// Linear filtering when the texture is sampled.
inline constexpr int TEXTURE_SAMPLER_FILTER_LINEAR = 0x400000;

// A picture for the GPU, 2D or 3D, made and used on the main thread. The pixels stay in main memory and
// the renderer uploads them when getRevision() has changed since its last upload.
class Texture : public EngineObject, public std::enable_shared_from_this<Texture> {
  public:
    enum FORMAT { FORMAT_RGBA8 = Image::FORMAT_RGBA8 };

    static Ptr<Texture> create();

    bool create2D(int width, int height, int format, int flags);
    // Loads a PNG. A missing or broken file still leaves a drawable 1 x 1 transparent texture
    // (and a warning line), so callers may draw whatever came back.
    bool load(const char* path, int flags = 0);
    // Copies width x height x 4 bytes from the blob; a shorter blob is refused.
    bool setBlob(const BlobPtr& blob);
    // 2D or 3D; the pixels become RGBA8.
    bool setImage(const ImagePtr& image);

    int getWidth() const { return pixels_.getWidth(); }
    int getHeight() const { return pixels_.getHeight(); }
    // 1 for a 2D texture.
    int getDepth() const { return pixels_.getType() == Image::IMAGE_3D ? pixels_.getDepth() : 1; }
    bool is3D() const { return pixels_.getType() == Image::IMAGE_3D; }
    int getFormat() const { return pixels_.getFormat(); }
    int getFlags() const { return flags_; }
    const Image& getPixels() const { return pixels_; }
    // Grows whenever the pixels change.
    uint64_t getRevision() const { return revision_; }
    // How many times load() was called on any texture; tests use it to see caching.
    static int getNumLoads();

    // A handle to this texture for code that only has its address (a GUI texture id is one);
    // empty for a texture that no handle owns.
    Ptr<Texture> getPtr();

    void deleteLater();

  private:
    void usePlaceholder();

    Image pixels_;
    int flags_ = 0;
    uint64_t revision_ = 0;
};

using TexturePtr = Ptr<Texture>;

}  // namespace engine
