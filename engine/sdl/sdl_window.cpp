/*
 * Wraps one SDL window and its OpenGL context. open() must succeed before the other calls make
 * sense. While fullscreen, changes to size, position and borders go into a stored windowed state
 * instead of to SDL, and leaving fullscreen applies that state.
 */
#include "engine/sdl/sdl_window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::sdl {

// Reverse order of creation: the context goes before the window it was made for.
SdlWindow::~SdlWindow() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

bool SdlWindow::open(const std::string& title, ivec2 clientSize) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientSize.x,
                               clientSize.y, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        // Cleared so that isOpen() says false and the destructor doesn't destroy the window again.
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Epoxy asks the current context, hence the call above. It reports ten times the major version
    // plus the minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is not available";
        return false;
    }
    // One swap per display refresh.
    setSwapInterval(1);
    return true;
}

ivec2 SdlWindow::getClientSize() const {
    ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// In pixels, where getClientSize() is in window units: on a display scaled by two, a 1280x720
// window can have 2560x1440 here.
ivec2 SdlWindow::getClientRenderSize() const {
    ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

ivec2 SdlWindow::getClientPosition() const {
    ivec2 position;
    SDL_GetWindowPosition(window_, &position.x, &position.y);
    return position;
}

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::setClientSize(ivec2 size) {
    // Resizing now would disturb the fullscreen window; the size waits for the return to windowed
    // mode.
    if (fullscreen_) {
        windowed_.size = size;
        return;
    }
    SDL_SetWindowSize(window_, size.x, size.y);
}

void SdlWindow::setClientPosition(ivec2 position) {
    if (fullscreen_) {
        windowed_.position = position;
        return;
    }
    SDL_SetWindowPosition(window_, position.x, position.y);
}

void SdlWindow::setResizable(bool resizable) {
    SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::setBordersEnabled(bool enabled) {
    if (fullscreen_) {
        windowed_.bordered = enabled;
        return;
    }
    SDL_SetWindowBordered(window_, enabled ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::setFullscreen(bool fullscreen) {
    // Without this, a repeated request to enter would overwrite the stored windowed state with the
    // fullscreen one.
    if (fullscreen == fullscreen_) {
        return;
    }
    fullscreen_ = fullscreen;
    if (fullscreen) {
        // Taken before the window is touched, in the order position, size, borders. SDL's flag
        // says borderless, so it is inverted.
        windowed_ = {getClientPosition(), getClientSize(),
                     (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) == 0};
        // Only a window manager acts on the fullscreen request; without one SDL reports the
        // display's size while the window and its GL back buffer keep the old one. So the
        // window first covers the display itself.
        SDL_Rect display;
        // SDL gives a negative index on failure, which becomes display 0. If the bounds are
        // unknown too, only the plain fullscreen request is made.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        // Desktop fullscreen keeps the display mode, so leaving it is instant and safe.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Fullscreen ends first, so that the borders, size and position then apply to a normal window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, windowed_.bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window_, windowed_.size.x, windowed_.size.y);
    SDL_SetWindowPosition(window_, windowed_.position.x, windowed_.position.y);
}

bool SdlWindow::isMinimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindow::hasKeyboardFocus() const {
    return SDL_GetKeyboardFocus() == window_;
}

void SdlWindow::setSwapInterval(int interval) {
    SDL_GL_SetSwapInterval(interval);
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::sdl
