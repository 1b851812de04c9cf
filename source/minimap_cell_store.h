#pragma once

#include <map>
#include <mutex>
#include <tuple>

#include "minimap_cells.h"

// The minimap's cell colours as the voxel scene reports them: the kind of every occupied cell,
// guarded by the minimap's lock for the widget that draws them.
class MinimapCellStore : public MinimapCells {
  public:
    using Cell = std::tuple<int, int, int>;

    void setMinimapCell(int x, int y, int z, int kind) override;
    void clearMinimapCell(int x, int y, int z) override;

    // A copy of the cells, taken under the lock.
    std::map<Cell, int> snapshot();

  private:
    std::mutex minimapLock;
    std::map<Cell, int> cells;
};
