/*
 * Fills a sprite's texture from a file or an image and swaps in an empty one when that fails. The
 * widget's size follows only when arrange() is called.
 */
#include "engine/widget_sprite.h"

namespace engine {

Ptr<WidgetSprite> WidgetSprite::create(const Ptr<Gui>& /*gui*/, const char* path) {
    auto sprite = makePtr<WidgetSprite>();
    if (path != nullptr) {
        sprite->setTexture(path);
    }
    return sprite;
}

bool WidgetSprite::setTexture(const char* path) {
    if (!texture_->load(path, TEXTURE_SAMPLER_FILTER_LINEAR)) {
        // Nothing to show rather than the loader's stand-in pixel.
        texture_ = Texture::create();
        return false;
    }
    return true;
}

void WidgetSprite::setImage(const ImagePtr& image, int layer) {
    // Any other layer is ignored and leaves the present picture in place.
    if (layer == 0 && !texture_->setImage(image)) {
        texture_ = Texture::create();
    }
}

void WidgetSprite::arrange() {
    setSize(texture_->getWidth(), texture_->getHeight());
}

}  // namespace engine
