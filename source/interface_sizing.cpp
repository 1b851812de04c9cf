/*
 * Turns design sizes into display pixels and font sizes into atlas indices through two maps keyed
 * by the unscaled value. A new scale leaves both maps stale until the next lookup, which rebuilds
 * them.
 */
#include "interface_sizing.h"

#include <algorithm>

void InterfaceSizing::setScale(float scale) {
    uiScale_ = scale;
    fontScale_ = scale;
}

void InterfaceSizing::rescale() {
    // Starts from the key, not the old entry, so repeated scale changes add no rounding error.
    for (auto& [key, entry] : scaleCache_) {
        entry = key * uiScale_;
    }
    cachedScale_ = uiScale_;
}

float InterfaceSizing::scaled(float value) {
    if (scaleChanged()) {
        rescale();
    }
    auto [entry, added] = scaleCache_.try_emplace(value, 0.0f);
    if (added) {
        entry->second = value * uiScale_;
    }
    return entry->second;
}

int InterfaceSizing::getFontIndex(int pixels, bool bold) {
    // The fraction is cut off: at scale 2.5, 16 pixels give index 32, or 104 in bold.
    const int factor = static_cast<int>(fontScale_);
    if (fontScale_ != cachedFontScale_) {
        for (auto& [key, entry] : fontIndexCache_) {
            entry = key * factor;
        }
        cachedFontScale_ = fontScale_;
    }
    auto [entry, added] = fontIndexCache_.try_emplace(pixels, 0);
    if (added) {
        entry->second = pixels * factor;
    }
    const int index = std::clamp(entry->second, 0, kFontsPerFace - 1);
    return bold ? index + kFontsPerFace : index;
}

int InterfaceSizing::fontSizeFor(int height) {
    return static_cast<int>(static_cast<float>(height) * 0.48f);
}
