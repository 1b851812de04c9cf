#include "engine/sdl/heap_retention.h"

#include <malloc.h>

namespace engine::sdl {

namespace {

constexpr int kMiB = 1024 * 1024;
// Blocks below this come from the heap instead of fresh mappings; 32 MiB is the largest
// threshold the C library takes on 64-bit systems, and a frame's buffers stay below it.
constexpr int kMmapThreshold = 32 * kMiB;
// Free memory at the top of the heap is returned only beyond this.
constexpr int kTrimThreshold = 512 * kMiB;
// Each time the heap grows, it grows by this much more, so a frame's peak does not grow it
// step by step.
constexpr int kTopPad = 16 * kMiB;

}  // namespace

void keepFreedMemoryInHeap() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
}

}  // namespace engine::sdl
