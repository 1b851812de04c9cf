#pragma once

#include "engine/ivec2.h"

namespace engine {

// The displays the engine can show windows on.
class Displays {
  public:
    static constexpr ivec2 kHeadlessResolution{1920, 1080};
    static constexpr float kHeadlessDpi = 96.0f;

    static int getNum();
    // Out of range: display 0.
    static ivec2 getResolution(int display);
    static float getDpi(int display);
    // The backend's side.
    static void setDisplay(ivec2 resolution, float dpi);
};

}  // namespace engine
