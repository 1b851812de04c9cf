/*
 * Stores pictures as one tightly packed byte array, with x running fastest, then y, then z, and a
 * 2D image being a single slice. Creation and loading go through reshape(), which checks the shape
 * and sizes the array, and pixel access goes through contains() and offsetOf(). Loading checks the
 * file size and the claimed dimensions before it decodes to RGBA. Blurring works directly on the
 * bytes, one slice at a time, with a horizontal pass into floats followed by a vertical pass back.
 */
#include "engine/image.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/data_folder.h"
#include "platform/regular_file.h"

namespace engine {
namespace {

bool isFormat(int format) {
    return format >= Image::FORMAT_R8 && format <= Image::FORMAT_RGBA8;
}

bool isEdge(int size) {
    return size > 0 && size <= Image::kMaxSize;
}

// Normalised weights w[0..radius] of a Gaussian; w[i] applies at distance i on either side.
std::vector<float> gaussianWeights(int radius, float sigma) {
    std::vector<float> weights(radius + 1);
    float sum = 0.0f;
    for (int i = 0; i <= radius; ++i) {
        weights[i] = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        // Every weight but the centre one applies on both sides, so it counts twice. Radius 1 and
        // sigma 1 give 1 and 0.607, a sum of 2.213, and normalised weights of about 0.452 and
        // 0.274.
        sum += i == 0 ? weights[i] : 2.0f * weights[i];
    }
    for (float& weight : weights) {
        weight /= sum;
    }
    return weights;
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::min(value + 0.5f, 255.0f));
}

// Runs `step(j)` for j in [0, count) in fixed blocks, which the compiler turns into vector code.
template <class Step>
void forEachInBlocks(size_t count, Step step) {
    constexpr size_t kBlock = 16;
    size_t j = 0;
    for (; j + kBlock <= count; j += kBlock) {
        for (size_t k = 0; k < kBlock; ++k) {
            step(j + k);
        }
    }
    // The rest that fills no block: for a count of 35, the blocks cover 0 to 31 and this loop 32
    // to 34.
    for (; j < count; ++j) {
        step(j);
    }
}

// `__restrict` is a promise that the target overlaps no source, so a caller must pass separate
// buffers.
void setWeighted(float* __restrict target, const float* __restrict source, float weight, size_t count) {
    forEachInBlocks(count, [=](size_t j) { target[j] = weight * source[j]; });
}

// `first` and `second` may be the same row, as happens at clamped edges, because both are only
// read.
void addWeightedPair(float* __restrict target, const float* __restrict first, const float* __restrict second,
                     float weight, size_t count) {
    forEachInBlocks(count, [=](size_t j) { target[j] += weight * (first[j] + second[j]); });
}

// Both passes of a separable blur over one width x height slice, with clamped edges. Each pass
// runs over whole rows so the inner loops are flat and vectorise.
class SliceBlur {
  public:
    SliceBlur(int width, int height, int channels, std::vector<float> weights)
        : height_(height),
          channels_(channels),
          radius_(static_cast<int>(weights.size()) - 1),
          weights_(std::move(weights)),
          rowBytes_(static_cast<size_t>(width) * channels),
          padded_((static_cast<size_t>(width) + 2 * radius_) * channels),
          sum_(rowBytes_),
          rows_(rowBytes_ * height) {}

    // All rows are blurred into rows_ before the first one is written back. The vertical pass
    // therefore reads its neighbours from rows_ and never from rows of the slice it has already
    // overwritten.
    void apply(uint8_t* slice) {
        for (int y = 0; y < height_; ++y) {
            blurRow(slice + y * rowBytes_, rows_.data() + y * rowBytes_);
        }
        for (int y = 0; y < height_; ++y) {
            blurColumnsInto(slice + y * rowBytes_, y);
        }
    }

  private:
    void blurRow(const uint8_t* source, float* target) {
        // The row with its end pixels repeated `radius_` times on either side.
        float* inner = padded_.data() + static_cast<size_t>(radius_) * channels_;
        forEachInBlocks(rowBytes_, [=](size_t j) { inner[j] = source[j]; });
        for (int i = 1; i <= radius_; ++i) {
            for (int c = 0; c < channels_; ++c) {
                // With 4 channels and i = 1 this fills inner[-4] to inner[-1], and the next
                // statement fills the 4 floats just past the row's end.
                inner[-i * channels_ + c] = source[c];
                inner[rowBytes_ - channels_ + static_cast<size_t>(i) * channels_ + c] =
                    source[rowBytes_ - channels_ + c];
            }
        }
        const float* centre = padded_.data() + static_cast<size_t>(radius_) * channels_;
        setWeighted(target, centre, weights_[0], rowBytes_);
        for (int i = 1; i <= radius_; ++i) {
            const size_t offset = static_cast<size_t>(i) * channels_;
            // Shifting the whole row by i pixels lines up the left and right neighbours of every
            // value. The padding keeps both shifted reads inside the buffer.
            addWeightedPair(target, centre - offset, centre + offset, weights_[i], rowBytes_);
        }
    }

    // Rows beyond the slice repeat the nearest edge row, so y = -2 reads row 0. This matches the
    // padding of the horizontal pass.
    const float* blurredRow(int y) const { return rows_.data() + std::clamp(y, 0, height_ - 1) * rowBytes_; }

    void blurColumnsInto(uint8_t* target, int y) {
        setWeighted(sum_.data(), blurredRow(y), weights_[0], rowBytes_);
        for (int i = 1; i <= radius_; ++i) {
            addWeightedPair(sum_.data(), blurredRow(y - i), blurredRow(y + i), weights_[i], rowBytes_);
        }
        const float* sum = sum_.data();
        forEachInBlocks(rowBytes_, [=](size_t j) { target[j] = toByte(sum[j]); });
    }

    // Members are initialised in this order, whatever the constructor's list says: radius_ must
    // read the size of `weights` before weights_ takes its content, and the buffers need radius_
    // and rowBytes_.
    int height_;
    int channels_;
    int radius_;
    std::vector<float> weights_;
    // Channel values per row: bytes in the slice, but floats in sum_ and in each row of rows_.
    size_t rowBytes_;
    std::vector<float> padded_;
    std::vector<float> sum_;
    std::vector<float> rows_;
};

}  // namespace

ImagePtr Image::create() {
    return makePtr<Image>();
}

ImagePtr Image::create(const char* path) {
    ImagePtr image = create();
    // The result is dropped; a caller sees a failure through isLoaded().
    image->load(path);
    return image;
}

ImagePtr Image::create(const ImagePtr& other) {
    ImagePtr image = create();
    image->copy(other);
    return image;
}

int Image::channelsOf(int format) {
    // The format values count up from one channel, so FORMAT_RGB8, which is 2, gives 3. An unknown
    // format gives 0.
    return isFormat(format) ? format + 1 : 0;
}

// Checks everything before the first assignment, so a refused shape leaves the image unchanged.
bool Image::reshape(int type, int width, int height, int depth, int format, bool clear, bool allocate) {
    // Computed in 64 bits because three accepted edges can reach 16384 cubed, or 2^42. The limit
    // below is 2^28 voxels: 1024 x 1024 x 256 just fits, while 1024 x 1024 x 512 is refused.
    const int64_t voxels = static_cast<int64_t>(width) * height * depth;
    // 3D images stay within the same total as the largest 2D one.
    if (!isFormat(format) || !isEdge(width) || !isEdge(height) || !isEdge(depth) ||
        voxels > static_cast<int64_t>(kMaxSize) * kMaxSize) {
        return false;
    }
    type_ = type;
    format_ = format;
    width_ = width;
    height_ = height;
    depth_ = depth;
    if (!allocate) {
        // The shape is kept, but isLoaded() is false without pixels, so reads and writes of pixels
        // are refused.
        pixels_.clear();
    } else if (clear) {
        pixels_.assign(static_cast<size_t>(voxels) * channelsOf(format), 0);
    } else {
        // Old bytes stay and only added ones are zeroed, so a caller that passes `clear` as false
        // has to fill the pixels itself.
        pixels_.resize(static_cast<size_t>(voxels) * channelsOf(format));
    }
    return true;
}

bool Image::create2D(int width, int height, int format, int /*mipmaps*/, bool clear, bool allocate) {
    return reshape(IMAGE_2D, width, height, 1, format, clear, allocate);
}

bool Image::create3D(int width, int height, int depth, int format, int /*mipmaps*/, bool clear,
                     bool allocate) {
    return reshape(IMAGE_3D, width, height, depth, format, clear, allocate);
}

bool Image::load(const char* name) {
    // Emptied first, so each failure below leaves an empty image instead of the previous picture.
    clear();
    if (name == nullptr) {
        return false;
    }
    const std::string resolved = DataFolder::resolve(name);
    const char* path = resolved.c_str();
    // One byte past the limit tells a file that is too large from one that just fits.
    const std::optional<std::string> file = RegularFile::read(resolved, kMaxFileBytes + 1);
    if (!file || file->size() > kMaxFileBytes) {
        std::printf("Image: cannot read \"%s\"\n", path);
        return false;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file->data());
    // Fits an int, as the size is at most 64 << 20 here.
    const int length = static_cast<int>(file->size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
        std::printf("Image: cannot read \"%s\"\n", path);
        return false;
    }
    // A small file can claim a huge picture: its size is checked before anything is decoded.
    if (!isEdge(width) || !isEdge(height) ||
        static_cast<int64_t>(width) * height > static_cast<int64_t>(kMaxLoadedPixels)) {
        std::printf("Image: \"%s\" is %d x %d, larger than %d x %d or %d pixels\n", path, width, height,
                    kMaxSize, kMaxSize, kMaxLoadedPixels);
        return false;
    }
    // The last argument asks for four channels whatever the file holds, which matches FORMAT_RGBA8
    // below. `channels` still receives the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (decoded == nullptr) {
        std::printf("Image: cannot decode \"%s\": %s\n", path, stbi_failure_reason());
        return false;
    }
    // Sizes pixels_ to width * height * 4, the length of the decoded buffer, which the copy below
    // relies on.
    reshape(IMAGE_2D, width, height, 1, FORMAT_RGBA8, false, true);
    std::copy(decoded, decoded + pixels_.size(), pixels_.begin());
    stbi_image_free(decoded);
    return true;
}

bool Image::copy(const ImagePtr& source) {
    // Copying an image onto itself succeeds without doing anything. An empty source fails and,
    // unlike a failed load(), keeps the current content.
    if (!source || source.get() == this) {
        return source.get() == this;
    }
    type_ = source->type_;
    format_ = source->format_;
    width_ = source->width_;
    height_ = source->height_;
    depth_ = source->depth_;
    pixels_ = source->pixels_;
    return true;
}

void Image::clear() {
    type_ = IMAGE_2D;
    format_ = FORMAT_RGBA8;
    width_ = height_ = depth_ = 0;
    pixels_.clear();
}

bool Image::contains(int x, int y, int z) const {
    return isLoaded() && x >= 0 && y >= 0 && z >= 0 && x < width_ && y < height_ && z < depth_;
}

size_t Image::offsetOf(int x, int y, int z) const {
    // In a 16 x 16 x 16 image with 2 channels, voxel (3, 2, 1) is number (1 * 16 + 2) * 16 + 3 =
    // 291 and starts at byte 582.
    return ((static_cast<size_t>(z) * height_ + y) * width_ + x) * channelsOf(format_);
}

void Image::set3D(int x, int y, int z, const Pixel& pixel) {
    if (!contains(x, y, z)) {
        return;
    }
    const uint8_t values[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    std::copy(values, values + channelsOf(format_), pixels_.begin() + offsetOf(x, y, z));
}

Image::Pixel Image::get3D(int x, int y, int z) const {
    if (!contains(x, y, z)) {
        // Alpha is 0 here, whereas a pixel inside an image without an alpha channel reads as 255.
        return {};
    }
    uint8_t values[4] = {0, 0, 0, 255};
    std::copy_n(pixels_.begin() + offsetOf(x, y, z), channelsOf(format_), values);
    return {values[0], values[1], values[2], values[3]};
}

void Image::set2D(int x, int y, const Pixel& pixel) {
    // A 3D image ignores 2D access instead of treating it as slice 0.
    if (type_ == IMAGE_2D) {
        set3D(x, y, 0, pixel);
    }
}

Image::Pixel Image::get2D(int x, int y) const {
    return type_ == IMAGE_2D ? get3D(x, y, 0) : Pixel{};
}

bool Image::convertToType(int type) {
    if (!isLoaded() || (type != IMAGE_2D && type != IMAGE_3D)) {
        return false;
    }
    if (type == type_) {
        return true;
    }
    // Slice k of the volume is rows k * W to k * W + W - 1 of the flat picture, which is the
    // same memory order, so only the shape changes.
    if (type == IMAGE_3D) {
        // A 32 x 128 picture becomes 4 slices of 32 x 32. A height of 100 or 16 is refused with
        // nothing changed.
        if (height_ % width_ != 0) {
            return false;
        }
        // Has to come before height_ is overwritten.
        depth_ = height_ / width_;
        height_ = width_;
    } else {
        height_ *= depth_;
        depth_ = 1;
    }
    type_ = type;
    return true;
}

bool Image::convertToFormat(int format) {
    if (!isLoaded() || !isFormat(format)) {
        return false;
    }
    if (format == format_) {
        return true;
    }
    // Built separately because get3D() still needs the old format and pixels during the loop. The
    // two pixel calls do the conversion: an R8 value of 200 becomes (200, 0, 0, 255) in RGBA8.
    Image converted;
    converted.reshape(type_, width_, height_, depth_, format, false, true);
    for (int z = 0; z < depth_; ++z) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                converted.set3D(x, y, z, get3D(x, y, z));
            }
        }
    }
    format_ = format;
    pixels_ = std::move(converted.pixels_);
    return true;
}

bool Image::blur(int size, float sigma, int flags) {
    // Written as !(sigma > 0) so that NaN is refused too.
    if (!isLoaded() || size < 1 || size > kMaxSize || !(sigma > 0.0f) || !std::isfinite(sigma) ||
        flags != 0) {
        return false;
    }
    // One object serves all slices, as they share a size; its buffers are refilled for each.
    SliceBlur slices(width_, height_, channelsOf(format_), gaussianWeights(size, sigma));
    const size_t sliceBytes = static_cast<size_t>(width_) * height_ * channelsOf(format_);
    for (int z = 0; z < depth_; ++z) {
        slices.apply(pixels_.data() + z * sliceBytes);
    }
    return true;
}

}  // namespace engine
