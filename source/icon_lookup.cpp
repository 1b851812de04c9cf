/*
 * Picks a texture by number, falling back to entry 0, or to null for an empty list.
 */
#include "icon_lookup.h"

engine::Texture* iconTexture(const std::vector<engine::TexturePtr>& icons, int icon) {
    if (icons.empty()) {
        return nullptr;
    }
    const bool known = icon >= 0 && static_cast<std::size_t>(icon) < icons.size();
    return icons[known ? static_cast<std::size_t>(icon) : 0].get();
}
