#pragma once

#include <string>

#include "engine/object.h"
#include "engine/vec4.h"

namespace engine {

class ObjectText;
using ObjectTextPtr = Ptr<ObjectText>;

// Text in the node's local x/y plane, one unit per em at font size 1. Lines break at line feeds
// and, with a wrap width, between words; lines are 1.2 em apart, the first baseline at y = 0.
class ObjectText : public Object {
  public:
    static ObjectTextPtr create();
    static ObjectTextPtr cast(const NodePtr& node) { return node.cast<ObjectText>(); }

    void setText(const char* text) { text_ = text != nullptr ? text : ""; }
    const std::string& getText() const { return text_; }
    void setFontSize(float size) { fontSize_ = size; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const vec4& color) { color_ = color; }
    const vec4& getTextColor() const { return color_; }
    // The widest a line may grow, in local units; 0 (or anything not above 0) keeps lines whole.
    void setWrapWidth(float width) { wrapWidth_ = width > 0.0f ? width : 0.0f; }
    float getWrapWidth() const { return wrapWidth_; }

    ObjectText();

  protected:
    NodePtr cloneNode() const override;

  private:
    std::string text_;
    float fontSize_ = 1.0f;
    float wrapWidth_ = 0.0f;
    vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
