/*
 * Carries out the input layer's requests through SDL: pointer warps, mouse grab, clipboard and
 * cursor image. The one resource it holds is the custom cursor, which is released before another
 * is made and on destruction.
 */
#include "engine/sdl/sdl_input_device.h"

#include <vector>

#include "engine/image.h"
#include "engine/sdl/sdl_window.h"

namespace engine::sdl {

namespace {

// True when every pixel is fully transparent: the system cursor is then simply hidden.
bool isInvisible(const Image& image) {
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.get2D(x, y).a != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

SdlInputDevice::~SdlInputDevice() {
    releaseCursor();
}

void SdlInputDevice::releaseCursor() {
    if (cursor_ != nullptr) {
        // The default cursor takes over first, so the one being freed is no longer in use.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
        cursor_ = nullptr;
    }
}

void SdlInputDevice::warpMouse(ivec2 desktopPosition) {
    const ivec2 local = desktopPosition - window_.getClientPosition();
    SDL_WarpMouseInWindow(window_.handle(), local.x, local.y);
}

// SDL's relative mode hides the cursor and keeps reporting motion past the window's edge.
void SdlInputDevice::setMouseGrab(bool grab) {
    SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
}

void SdlInputDevice::setClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

std::string SdlInputDevice::getClipboard() {
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    // SDL allocates the returned text and leaves it to the caller to free; freeing null is
    // harmless.
    SDL_free(text);
    return copy;
}

void SdlInputDevice::setCursor(const Ptr<Image>& image, ivec2 hotSpot) {
    // Runs ahead of every exit below, so no path keeps the previous cursor; if making the new one
    // fails, the default shows.
    releaseCursor();
    if (!image || !image->isLoaded() || image->getType() != Image::IMAGE_2D) {
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    if (isInvisible(*image)) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // Works on a copy, so the caller's image keeps its format.
    Image rgba;
    rgba.copy(image);
    rgba.convertToFormat(Image::FORMAT_RGBA8);
    // The surface borrows the copy's pixels, so the copy must outlive it. A row is four bytes per
    // pixel: 32 pixels make a pitch of 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rgba.getPixels(), rgba.getWidth(), rgba.getHeight(), 32, rgba.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        cursor_ = SDL_CreateColorCursor(surface, hotSpot.x, hotSpot.y);
        SDL_FreeSurface(surface);
    }
    if (cursor_ != nullptr) {
        SDL_SetCursor(cursor_);
    }
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace engine::sdl
