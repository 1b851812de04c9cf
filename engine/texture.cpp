/*
 * Fills a texture's pixels from a size, a PNG, a blob or an image, and raises revision_ after each
 * fill so that the renderer can tell its upload is out of date. The load counter is shared by all
 * textures.
 */
#include "engine/texture.h"

#include <algorithm>

#include "engine/main_thread.h"

namespace engine {
namespace {

int& loadCount() {
    static int count = 0;
    return count;
}

}  // namespace

Ptr<Texture> Texture::create() {
    return makePtr<Texture>();
}

int Texture::getNumLoads() {
    return loadCount();
}

bool Texture::create2D(int width, int height, int format, int flags) {
    ENGINE_ASSERT_MAIN_THREAD();
    // The format is tested first, so an unsupported one leaves the present pixels alone.
    if (format != FORMAT_RGBA8 || !pixels_.create2D(width, height, format)) {
        return false;
    }
    flags_ = flags;
    ++revision_;
    return true;
}

void Texture::usePlaceholder() {
    pixels_.create2D(1, 1, Image::FORMAT_RGBA8);
    ++revision_;
}

bool Texture::load(const char* path, int flags) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Counted before the outcome is known, so failed loads count too.
    ++loadCount();
    flags_ = flags;
    if (!pixels_.load(path) || !pixels_.convertToFormat(Image::FORMAT_RGBA8)) {
        // Raises the revision as well, so the placeholder gets uploaded in place of the earlier
        // picture.
        usePlaceholder();
        return false;
    }
    ++revision_;
    return true;
}

bool Texture::setBlob(const BlobPtr& blob) {
    ENGINE_ASSERT_MAIN_THREAD();
    // The present pixels set the number of bytes copied, so the texture needs a size beforehand;
    // surplus bytes in the blob are ignored.
    if (!blob || !pixels_.isLoaded() || blob->getData() == nullptr || blob->getSize() < pixels_.getSize()) {
        return false;
    }
    std::copy_n(blob->getData(), pixels_.getSize(), pixels_.getPixels());
    ++revision_;
    return true;
}

bool Texture::setImage(const ImagePtr& image) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!image || !image->isLoaded()) {
        return false;
    }
    pixels_.copy(image);
    pixels_.convertToFormat(Image::FORMAT_RGBA8);
    ++revision_;
    return true;
}

Ptr<Texture> Texture::getPtr() {
    // lock() gives null for an unowned texture, where shared_from_this() would throw.
    return Ptr<Texture>(weak_from_this().lock());
}

void Texture::deleteLater() {
    ENGINE_ASSERT_MAIN_THREAD();
    pixels_.clear();
    markDeleted();
}

}  // namespace engine
