/*
 * Keeps the ordered widget list of one shared Gui and converts desktop mouse coordinates to client
 * ones by subtracting the client origin.
 */
#include "engine/gui.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/input_state.h"
#include "engine/main_thread.h"

namespace engine {

const Ptr<Gui>& Gui::getCurrent() {
    static const Ptr<Gui> gui = makePtr<Gui>();
    return gui;
}

int Gui::getMouseX() const {
    return Input::getMousePosition().x - InputState::get().clientOrigin.x;
}

int Gui::getMouseY() const {
    return Input::getMousePosition().y - InputState::get().clientOrigin.y;
}

void Gui::addChild(const WidgetPtr& widget, int flags) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!widget) {
        return;
    }
    // Keeps a widget in the list at most once: adding it again moves it to the end with the new
    // flags.
    removeChild(widget);
    children_.push_back({widget, flags});
}

void Gui::removeChild(const WidgetPtr& widget) {
    std::erase_if(children_, [&](const Child& child) { return child.widget == widget; });
}

const WidgetPtr& Gui::getChild(int index) const {
    // Static because the result is a reference, which must outlive the call.
    static const WidgetPtr none;
    return index >= 0 && index < getNumChildren() ? children_[index].widget : none;
}

int Gui::getChildFlags(int index) const {
    return index >= 0 && index < getNumChildren() ? children_[index].flags : 0;
}

}  // namespace engine
