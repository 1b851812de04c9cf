#pragma once

#include <epoxy/gl.h>

#include "engine/mat4.h"
#include "engine/sdl/column_major.h"

namespace engine::sdl {

// Sets a mat4 uniform of the program in use.
inline void setMatrixUniform(GLint location, const mat4& matrix) {
    float columns[16];
    writeColumnMajor(matrix, columns);
    glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

}  // namespace engine::sdl
