#pragma once

#include "engine/ptr.h"
#include "engine/widget.h"

namespace engine {

class Gui;
class WidgetSlider;
using WidgetSliderPtr = Ptr<WidgetSlider>;

// A slider as a sender of events: a whole value within its range, and data; the engine's GUI
// does not draw it.
class WidgetSlider : public Widget {
  public:
    static WidgetSliderPtr create(const Ptr<Gui>& gui, int minValue = 0, int maxValue = 100);
    // Empty when the widget is not a slider (or there is none).
    static WidgetSliderPtr cast(const WidgetPtr& widget) { return widget.cast<WidgetSlider>(); }

    // A range given backwards is turned round; the value is kept inside the range.
    void setRange(int minValue, int maxValue);
    int getMinValue() const { return min_; }
    int getMaxValue() const { return max_; }
    void setValue(int value);
    int getValue() const { return value_; }

  private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

}  // namespace engine
