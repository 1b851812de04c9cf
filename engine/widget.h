#pragma once

#include <string>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

// A rectangle of the engine's own GUI, placed in window pixels from the top left.
class Widget : public EngineObject {
  public:
    void setPosition(int x, int y);
    int getPositionX() const { return x_; }
    int getPositionY() const { return y_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    void setHidden(bool hidden) { hidden_ = hidden; }
    bool isHidden() const { return hidden_; }

    // Free text the owner attaches to the widget, handed back to whoever receives it as a
    // sender; null reads as empty.
    void setData(const char* data) { data_ = data != nullptr ? data : ""; }
    const char* getData() const { return data_.c_str(); }

    // Recomputes the size from the content.
    virtual void arrange() {}

  protected:
    void setSize(int width, int height);

  private:
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hidden_ = false;
    std::string data_;
};

using WidgetPtr = Ptr<Widget>;

}  // namespace engine
