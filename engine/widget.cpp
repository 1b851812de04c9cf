/*
 * Stores a widget's position as given, negatives included, and raises negative sizes to 0.
 */
#include "engine/widget.h"

#include <algorithm>

namespace engine {

void Widget::setPosition(int x, int y) {
    x_ = x;
    y_ = y;
}

void Widget::setSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

}  // namespace engine
