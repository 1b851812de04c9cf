#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/texture.h"

// Pictures of the data folder, each loaded on its first use and kept for the run.
class PictureCache {
  public:
    // The picture's texture; whatever the load gave is kept, a broken file included.
    engine::Texture* get(const std::string& pictureName);
    // A skin's profile picture; none for a skin name that cannot be a file name.
    engine::Texture* getSkinPicture(const std::string& skinName);

  private:
    std::map<std::string, engine::TexturePtr> textures_;
    // Skin names already refused, so each is reported once.
    std::set<std::string> refusedSkinNames_;
};
