#pragma once

#include <vector>

#include "engine/engine_object.h"
#include "engine/ptr.h"
#include "engine/widget.h"

namespace engine {

// The engine's own widget layer over the window; it is drawn after the end-of-screen pass, so
// its widgets (the cursor sprite) stay on top of everything.
class Gui : public EngineObject {
  public:
    enum ALIGN {
        ALIGN_CENTER = 1 << 0,
        ALIGN_LEFT = 1 << 1,
        ALIGN_RIGHT = 1 << 2,
        ALIGN_TOP = 1 << 3,
        ALIGN_BOTTOM = 1 << 4,
        ALIGN_EXPAND = 1 << 5,
        // Placed by its own coordinates, over the other widgets.
        ALIGN_OVERLAP = 1 << 6,
    };

    static const Ptr<Gui>& getCurrent();

    // Mouse position relative to the window's client area.
    int getMouseX() const;
    int getMouseY() const;

    // One bit per held button (1 << MOUSE_BUTTON); cleared for the rest of the frame when
    // another layer takes the click.
    int getMouseButtons() const { return mouseButtons_; }
    void setMouseButtons(int buttons) { mouseButtons_ = buttons; }

    void addChild(const WidgetPtr& widget, int flags = 0);
    void removeChild(const WidgetPtr& widget);
    int getNumChildren() const { return static_cast<int>(children_.size()); }
    // Out of range: an empty handle and no flags.
    const WidgetPtr& getChild(int index) const;
    int getChildFlags(int index) const;

  private:
    struct Child {
        WidgetPtr widget;
        int flags = 0;
    };

    std::vector<Child> children_;
    int mouseButtons_ = 0;
};

using GuiPtr = Ptr<Gui>;

}  // namespace engine
