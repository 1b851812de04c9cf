#pragma once

#include "engine/image.h"
#include "engine/ptr.h"
#include "engine/texture.h"
#include "engine/widget.h"

namespace engine {

class Gui;

// A widget that shows one picture at its own size.
class WidgetSprite : public Widget {
  public:
    // A missing picture gives a sprite without content (and a warning line).
    static Ptr<WidgetSprite> create(const Ptr<Gui>& gui, const char* path = nullptr);

    bool setTexture(const char* path);
    // Only layer 0 exists.
    void setImage(const ImagePtr& image, int layer = 0);
    const TexturePtr& getTexture() const { return texture_; }

    void arrange() override;

  private:
    TexturePtr texture_ = Texture::create();
};

using WidgetSpritePtr = Ptr<WidgetSprite>;

}  // namespace engine
