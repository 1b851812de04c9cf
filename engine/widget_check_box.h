#pragma once

#include "engine/ptr.h"
#include "engine/widget.h"

namespace engine {

class Gui;
class WidgetCheckBox;
using WidgetCheckBoxPtr = Ptr<WidgetCheckBox>;

// A check box as a sender of events: its state and data only; the engine's GUI does not draw it.
class WidgetCheckBox : public Widget {
  public:
    static WidgetCheckBoxPtr create(const Ptr<Gui>& gui);
    // Empty when the widget is not a check box (or there is none).
    static WidgetCheckBoxPtr cast(const WidgetPtr& widget) { return widget.cast<WidgetCheckBox>(); }

    void setChecked(bool checked) { checked_ = checked; }
    bool isChecked() const { return checked_; }

  private:
    bool checked_ = false;
};

}  // namespace engine
