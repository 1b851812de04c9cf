#include "engine/widget_check_box.h"

namespace engine {

// Makes an unchecked box; the GUI argument is not used.
WidgetCheckBoxPtr WidgetCheckBox::create(const Ptr<Gui>& /*gui*/) {
    return makePtr<WidgetCheckBox>();
}

}  // namespace engine
