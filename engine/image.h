#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

class Image;
using ImagePtr = Ptr<Image>;

// A picture in main memory, 8 bits per channel. Unlike textures it may be built and changed on
// any thread; one image must not be used by two threads at once.
class Image : public EngineObject {
  public:
    enum TYPE { IMAGE_2D = 0, IMAGE_3D };
    enum FORMAT { FORMAT_R8 = 0, FORMAT_RG8, FORMAT_RGB8, FORMAT_RGBA8 };

    struct Pixel {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // The largest edge accepted from a caller or a file.
    static constexpr int kMaxSize = 16384;
    // Pictures loaded from files: four times the largest one the client draws, whatever the edges.
    static constexpr int kMaxLoadedPixels = 16 << 20;
    static constexpr size_t kMaxFileBytes = 64 << 20;

    static ImagePtr create();
    // Loads a PNG; a missing or broken file gives an empty image and a warning line.
    static ImagePtr create(const char* path);
    static ImagePtr create(const ImagePtr& other);

    // Replaces the content by a w x h picture; `clear` zeroes it. Only one mipmap level exists;
    // `allocate` false leaves the image without pixels.
    bool create2D(int width, int height, int format, int mipmaps = 1, bool clear = true,
                  bool allocate = true);
    bool create3D(int width, int height, int depth, int format, int mipmaps = 1, bool clear = true,
                  bool allocate = true);
    // `name` as the data folder resolves it.
    bool load(const char* name);
    bool copy(const ImagePtr& source);
    void clear();

    bool isLoaded() const { return !pixels_.empty(); }
    int getType() const { return type_; }
    int getFormat() const { return format_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getDepth() const { return depth_; }
    int getNumChannels() const { return channelsOf(format_); }
    const uint8_t* getPixels() const { return pixels_.data(); }
    uint8_t* getPixels() { return pixels_.data(); }
    size_t getSize() const { return pixels_.size(); }

    // Out-of-range coordinates are ignored (set) or read as an empty pixel (get). Channels
    // the format lacks are dropped, and read as 0 (alpha as 255).
    void set2D(int x, int y, const Pixel& pixel);
    Pixel get2D(int x, int y) const;
    void set3D(int x, int y, int z, const Pixel& pixel);
    Pixel get3D(int x, int y, int z) const;

    // A W x H 2D image whose height is a multiple of its width becomes W x W x (H / W) slices
    // (rows of slice k are the rows k * W ... k * W + W - 1); 3D back to 2D stacks them again.
    bool convertToType(int type);
    bool convertToFormat(int format);

    // Gaussian blur over every channel with radius `size` and deviation `sigma`; edges are
    // clamped. A 3D image is blurred slice by slice. `flags` is reserved and must be 0.
    bool blur(int size, float sigma = 1.0f, int flags = 0);

  private:
    static int channelsOf(int format);
    size_t offsetOf(int x, int y, int z) const;
    bool contains(int x, int y, int z) const;
    bool reshape(int type, int width, int height, int depth, int format, bool clear, bool allocate);

    int type_ = IMAGE_2D;
    int format_ = FORMAT_RGBA8;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
