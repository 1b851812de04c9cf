/*
 * Loads textures lazily into a map keyed by file name, which keeps owning them while callers get
 * plain pointers.
 */
#include "picture_cache.h"

#include "logger.h"
#include "path_name.h"

engine::Texture* PictureCache::get(const std::string& pictureName) {
    auto [entry, added] = textures_.try_emplace(pictureName);
    // Only a new key loads, so a failed load is not tried again.
    if (added) {
        entry->second = engine::Texture::create();
        entry->second->load(("../data/" + pictureName).c_str(), engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    }
    return entry->second.get();
}

engine::Texture* PictureCache::getSkinPicture(const std::string& skinName) {
    if (!path_name::isPathName(skinName)) {
        // insert reports true only the first time.
        if (refusedSkinNames_.insert(skinName).second) {
            BW_LOG(logger(), "no picture for the skin name <" + skinName + ">", logger::kWarning);
        }
        return nullptr;
    }
    return get(skinName + "_profile.png");
}
