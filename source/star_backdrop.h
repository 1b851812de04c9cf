#pragma once

#include "engine/node_dummy.h"

class SceneAssets;

// The lobby's sky: a ring of 2048 columns by 12 rows of stars, each a clone of one star node,
// with every other row shifted by half a column so the rows interlace.
class StarBackdrop {
  public:
    static constexpr int kColumns = 2048;
    static constexpr int kRows = 12;
    static constexpr float kRadius = 8192.0f;
    static constexpr float kRowSpacing = 24.0f;
    static constexpr float kStarScale = 3.0f;

    explicit StarBackdrop(SceneAssets& assets);

    const engine::NodeDummyPtr& getParent() const { return parent; }

  private:
    engine::NodeDummyPtr parent;
};
