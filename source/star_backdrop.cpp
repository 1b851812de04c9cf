/*
 * Builds the whole ring once, in the constructor, under one parent node, so that moving the parent
 * moves every star.
 */
#include "star_backdrop.h"

#include <cmath>
#include <numbers>

#include "engine/quat.h"
#include "scene_assets.h"

StarBackdrop::StarBackdrop(SceneAssets& assets) : parent(engine::NodeDummy::create()) {
    const double step = 2.0 * std::numbers::pi / kColumns;
    for (int i = 0; i < kColumns; ++i) {
        const float turn = -(360.0f / static_cast<float>(kColumns)) * static_cast<float>(i);
        for (int j = 0; j < kRows; ++j) {
            engine::NodeReferencePtr star = assets.getNode("star.node", true);
            // A star that cannot be had leaves a hole in the ring and the rest is still built.
            if (!star) {
                continue;
            }
            double angle = -step * i;
            if (j % 2 == 0) {
                angle -= step * 0.5;
            }
            star->setScale(engine::vec3(kStarScale));
            // Rows run from (0 - 6) * 24 = -144 to (11 - 6) * 24 = 120 in height. Neighbours in a
            // row are about 25 units apart, close to the row spacing.
            star->setPosition({static_cast<float>(kRadius * std::cos(angle)), static_cast<float>(kRadius * std::sin(angle)),
                               static_cast<float>(j - kRows / 2) * kRowSpacing});
            star->setRotation(engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), turn));
            star->setParent(parent);
        }
    }
    // The ring's near edge passes 128 units in front of the lobby camera.
    parent->setWorldPosition({0.0f, 128.0f - kRadius, 0.0f});
}
