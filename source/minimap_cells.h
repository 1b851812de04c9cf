#pragma once

// The minimap's cell colours as the voxel scene keeps them up to date. Main thread only.
class MinimapCells {
  public:
    virtual ~MinimapCells() = default;

    // `kind` is the record's first texture index, which picks the colour.
    virtual void setMinimapCell(int x, int y, int z, int kind) = 0;
    virtual void clearMinimapCell(int x, int y, int z) = 0;
};
