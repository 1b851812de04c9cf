#pragma once

#include <chrono>

namespace engine::sdl {

// Where a window frame's time goes, in milliseconds of the last frame: turning the world into
// batches (collect), sorting and uploading instance data (prepare), issuing the draws (draw),
// waiting for the rasteriser to finish them (rasterise) and the swap. Only measured when
// asked for, because splitting draw from rasterise makes the frame wait for the GPU.
struct FramePhases {
    bool measure = false;
    double collect = 0.0;
    double prepare = 0.0;
    double draw = 0.0;
    double rasterise = 0.0;
    double swap = 0.0;
};

// Milliseconds since the last lap (or construction).
class PhaseClock {
  public:
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return elapsed;
    }

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace engine::sdl
