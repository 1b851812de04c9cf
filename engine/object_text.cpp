#include "engine/object_text.h"

namespace engine {

// Text has no geometry to pick; its one surface carries the material.
ObjectText::ObjectText() : Object(OBJECT_TEXT, singleSurfaceMesh("text")) {}

ObjectTextPtr ObjectText::create() {
    return adopt(std::make_shared<ObjectText>());
}

NodePtr ObjectText::cloneNode() const {
    auto copy = create();
    copyObjectStateTo(*copy);
    copy->text_ = text_;
    copy->fontSize_ = fontSize_;
    copy->wrapWidth_ = wrapWidth_;
    copy->color_ = color_;
    return copy;
}

}  // namespace engine
