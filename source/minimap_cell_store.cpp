/*
 * Maps cell coordinates to a kind under one mutex; snapshot() copies the map, so a reader can walk
 * it without holding the lock.
 */
#include "minimap_cell_store.h"

void MinimapCellStore::setMinimapCell(int x, int y, int z, int kind) {
    const std::lock_guard<std::mutex> guard(minimapLock);
    cells[{x, y, z}] = kind;
}

void MinimapCellStore::clearMinimapCell(int x, int y, int z) {
    const std::lock_guard<std::mutex> guard(minimapLock);
    cells.erase({x, y, z});
}

std::map<MinimapCellStore::Cell, int> MinimapCellStore::snapshot() {
    const std::lock_guard<std::mutex> guard(minimapLock);
    return cells;
}
