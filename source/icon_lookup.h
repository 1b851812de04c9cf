#pragma once

#include <vector>

#include "engine/texture.h"

// The icon texture of an icon number; the empty icon for a number outside the list.
engine::Texture* iconTexture(const std::vector<engine::TexturePtr>& icons, int icon);
