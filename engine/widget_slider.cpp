/*
 * Keeps a slider's value inside its range, whichever of the two changes.
 */
#include "engine/widget_slider.h"

#include <algorithm>

namespace engine {

WidgetSliderPtr WidgetSlider::create(const Ptr<Gui>& /*gui*/, int minValue, int maxValue) {
    auto slider = makePtr<WidgetSlider>();
    slider->setRange(minValue, maxValue);
    return slider;
}

void WidgetSlider::setRange(int minValue, int maxValue) {
    min_ = std::min(minValue, maxValue);
    max_ = std::max(minValue, maxValue);
    // Fits the old value into the new range: 80 becomes 50 under 0 to 50.
    setValue(value_);
}

void WidgetSlider::setValue(int value) {
    value_ = std::clamp(value, min_, max_);
}

}  // namespace engine
