#pragma once

#include "engine/event.h"
#include "engine/input_game_pad.h"
#include "engine/ivec2.h"
#include "engine/key_codes.h"
#include "engine/ptr.h"

namespace engine {

class Image;

// Keyboard, mouse, clipboard and gamepads as the client reads them. The backend feeds the
// state through InputFeed at the start of each frame, before the world update.
class Input : public KeyCodes {
  public:
    // Held now. KEY_ANY_SHIFT and its kin read either key of the pair.
    static bool isKeyPressed(KEY key);
    // Went down (or up) in this frame; a held key's auto-repeat does not count.
    static bool isKeyDown(KEY key);
    static bool isKeyUp(KEY key);

    static bool isMouseButtonPressed(MOUSE_BUTTON button);
    static bool isMouseButtonDown(MOUSE_BUTTON button);
    static bool isMouseButtonUp(MOUSE_BUTTON button);

    // Desktop coordinates.
    static ivec2 getMousePosition();
    static void setMousePosition(const ivec2& desktopPosition);
    // Wheel steps of this frame; positive is away from the user.
    static int getMouseWheel();
    static int getMouseWheelHorizontal();

    static MOUSE_HANDLE getMouseHandle();
    static void setMouseHandle(MOUSE_HANDLE handle);
    static bool isMouseGrab();

    // The returned text stays valid until the next clipboard call.
    static const char* getClipboard();
    static void setClipboard(const char* text);

    // Replaces the system cursor over the window; hot spot in image pixels.
    static void setMouseCursorCustom(const Ptr<Image>& image, int hotSpotX = 0, int hotSpotY = 0);
    // The cursor image last set (empty for the system's own) and its hot spot.
    static const Ptr<Image>& getMouseCursorCustom();
    static ivec2 getMouseCursorHotSpot();

    // Attached gamepads; slots keep their object across unplugging.
    static int getNumGamePads();
    static InputGamePadPtr getGamePad(int number);

    // Raised while the backend delivers this frame's device events.
    static Event<KEY>& getEventKeyDown();
    static Event<KEY>& getEventKeyUp();
    static Event<MOUSE_BUTTON>& getEventMouseDown();
    static Event<MOUSE_BUTTON>& getEventMouseUp();
    // One Unicode code point of typed text.
    static Event<unsigned int>& getEventTextPress();
};

}  // namespace engine
