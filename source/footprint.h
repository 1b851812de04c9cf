#pragma once

#include "column_point.h"

// Where in its column a walker may stand on a voxel, by the voxel's footprint
// code (0 to 13): the step move only enters a cell where the code allows it.
class Footprint {
  public:
    static bool canEnter(int code, const ColumnPoint& point);
};
