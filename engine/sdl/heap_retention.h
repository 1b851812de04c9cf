#pragma once

namespace engine::sdl {

// The software GL driver allocates and frees tens of MB for every frame. The C library would
// hand that memory back to the system and fault it in again the next frame; keeping it in the
// heap saves that work for a few MB more resident memory. Call before the GL context exists.
void keepFreedMemoryInHeap();

}  // namespace engine::sdl
