#include "picture_cache.h"

#include <algorithm>
#include <cctype>

#include "logger.h"

namespace {

// Skin names come from the web service and become file names.
bool usableFileName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

}  // namespace

engine::Texture* PictureCache::get(const std::string& pictureName) {
    auto [entry, added] = textures_.try_emplace(pictureName);
    if (added) {
        entry->second = engine::Texture::create();
        entry->second->load(("../data/" + pictureName).c_str(), engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    }
    return entry->second.get();
}

engine::Texture* PictureCache::getSkinPicture(const std::string& skinName) {
    if (!usableFileName(skinName)) {
        if (refusedSkinNames_.insert(skinName).second) {
            BW_LOG(logger(), "no picture for the skin name <" + skinName + ">", logger::kWarning);
        }
        return nullptr;
    }
    return get(skinName + "_profile.png");
}
