/*
 * Turns scripted input into SDL events on SDL's own queue, where the event pump finds them in
 * order with the display's events. Pointer events carry a private mouse number, and the first one
 * sets a process-wide flag that makes overruledByScript() reject pointer events from other mice.
 * Arbitrary calls travel the same way as a heap-allocated function inside a user event, which
 * runCall() runs and frees. endScript() frees the calls nobody ran and clears the flag, so it
 * belongs before SDL's shutdown.
 */
#include "engine/sdl/sdl_event_injector.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "engine/sdl/sdl_key_map.h"
#include "engine/sdl/sdl_window.h"

namespace engine::sdl {
namespace {

// Marks the pointer events a script made; SDL's own mice are numbered from 0 and touch is
// SDL_TOUCH_MOUSEID.
constexpr Uint32 kScriptedMouse = 0x5C1D;

// Whether a script has taken the pointer since the last end of a script.
std::atomic<bool> pointerScripted{false};

}  // namespace

// Registered once on first use, so the sender, runCall() and endScript() compare against the same
// number.
Uint32 SdlEventInjector::callEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool SdlEventInjector::push(SDL_Event& event) const {
    event.common.timestamp = SDL_GetTicks();
    // SDL answers 1 when queued, 0 when an event filter dropped it and a negative number on
    // failure; the last two both count as not sent.
    return SDL_PushEvent(&event) == 1;
}

bool SdlEventInjector::pushPointer(SDL_Event& event, Uint32& which) const {
    which = kScriptedMouse;
    pointerScripted = true;
    return push(event);
}

void SdlEventInjector::key(int key, bool down) const {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_.id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = sdlScancode(key);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    push(event);
}

void SdlEventInjector::mouseButton(int button, bool down) const {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_.id();
    event.button.button = sdlMouseButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    pushPointer(event, event.button.which);
}

void SdlEventInjector::mouseMotion(ivec2 desktopPosition) const {
    // The pump adds the client position back: desktop (500, 300) with the client at (400, 200)
    // travels as (100, 100).
    const ivec2 client = desktopPosition - window_.getClientPosition();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_.id();
    event.motion.x = client.x;
    event.motion.y = client.y;
    pushPointer(event, event.motion.which);
}

void SdlEventInjector::wheel(int vertical, int horizontal) const {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window_.id();
    event.wheel.x = horizontal;
    event.wheel.y = vertical;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    pushPointer(event, event.wheel.which);
}

void SdlEventInjector::text(std::string_view utf8) const {
    // One byte is kept for the terminating NUL, which the zeroed event supplies: 31 of SDL's 32.
    // With 30 ASCII letters and a two-byte character, byte 31 is a continuation, so the first
    // event takes 30 bytes and the next one the character.
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    while (!utf8.empty()) {
        size_t length = std::min(utf8.size(), kRoom);
        // Back off continuation bytes so that no character is cut in two.
        while (length < utf8.size() && length > 0 &&
               (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
            --length;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window_.id();
        std::memcpy(event.text.text, utf8.data(), length);
        push(event);
        utf8.remove_prefix(length);
    }
}

void SdlEventInjector::call(std::function<void()> action) const {
    SDL_Event event{};
    event.type = callEventType();
    auto* owned = new std::function<void()>(std::move(action));
    event.user.data1 = owned;
    // Once queued, the event owns the function; if it was refused, no pump will ever free it.
    if (!push(event)) {
        delete owned;
    }
}

bool SdlEventInjector::runCall(const SDL_Event& event) {
    if (event.type != callEventType()) {
        return false;
    }
    // Takes ownership before the call, so the function is freed even if it throws.
    const std::unique_ptr<std::function<void()>> action(
        static_cast<std::function<void()>*>(event.user.data1));
    (*action)();
    return true;
}

bool SdlEventInjector::overruledByScript(const SDL_Event& event) {
    if (!pointerScripted) {
        return false;
    }
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.which != kScriptedMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which != kScriptedMouse;
        case SDL_MOUSEWHEEL:
            return event.wheel.which != kScriptedMouse;
        default:
            return false;
    }
}

void SdlEventInjector::endScript() {
    SDL_Event event;
    // Takes out only the call events, without running them; other queued events stay.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, callEventType(), callEventType()) == 1) {
        delete static_cast<std::function<void()>*>(event.user.data1);
    }
    pointerScripted = false;
}

}  // namespace engine::sdl
