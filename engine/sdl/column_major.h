#pragma once

#include "engine/mat4.h"

namespace engine::sdl {

// GL wants matrices column by column; ours index (row, column).
inline void writeColumnMajor(const mat4& matrix, float* out) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            out[column * 4 + row] = matrix(row, column);
        }
    }
}

}  // namespace engine::sdl
