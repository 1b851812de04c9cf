#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "engine/ivec2.h"

namespace engine::sdl {

// The one SDL window with its OpenGL 3.3 core context. Positions are desktop coordinates of
// the client area's top-left corner; sizes are the client area. While fullscreen, the size,
// position and borders set are kept for when it leaves.
class SdlWindow {
  public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Opens the window and makes its context current. On failure `error()` says why.
    bool open(const std::string& title, ivec2 clientSize);
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

    ivec2 getClientSize() const;
    ivec2 getClientRenderSize() const;
    ivec2 getClientPosition() const;
    void setTitle(const std::string& title);
    void setClientSize(ivec2 size);
    void setClientPosition(ivec2 position);
    void setResizable(bool resizable);
    void setBordersEnabled(bool enabled);
    void setFullscreen(bool fullscreen);
    bool isMinimized() const;
    bool hasKeyboardFocus() const;

    void setSwapInterval(int interval);
    void swap();

  private:
    struct Windowed {
        ivec2 position;
        ivec2 size;
        bool bordered = true;
    };

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    Windowed windowed_;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace engine::sdl
