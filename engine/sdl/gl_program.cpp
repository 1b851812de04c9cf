/*
 * Compiles a vertex and a fragment shader and links them into one program owned by the object.
 * build() returns false on the first failure and leaves GL's log in `error_`, prefixed with the
 * stage that failed.
 */
#include "engine/sdl/gl_program.h"

#include <vector>

namespace engine::sdl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed character, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// Returns 0 on failure with the shader already deleted; on success the caller must delete it.
GLuint GlProgram::compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error_ =
            (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    // Skipped when the vertex shader failed, so its message in `error_` is not overwritten.
    const GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Flagged for deletion now; GL frees them with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error_ = "link: " + infoLog(program_, true);
        glDeleteProgram(program_);
        // Back to 0 so the destructor does not delete the program again.
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine::sdl
