#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// The lines of a text: it breaks at every line feed and, when `maxWidth` is above 0, between
// words wherever the next word would make the line wider than `maxWidth`. A word wider than
// that stands on a line of its own. Lines are slices of `text`; wrapped ones lose their outer
// spaces. `measure` gives the width of a slice, in the unit of `maxWidth`.
std::vector<std::string_view> wrapText(std::string_view text, float maxWidth,
                                       const std::function<float(std::string_view)>& measure);

}  // namespace engine
