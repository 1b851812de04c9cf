#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The numbers of a resource table: white-space separated tokens read in
// order until a limit, the end of the text or the first token that is not a
// whole number of the wanted kind. Readings are independent of the locale;
// out-of-range values, NaN and infinities end the list like any other
// non-number.
class NumberList {
  public:
    struct Ints {
        std::vector<int> values;
        // A token that was not taken, when the list ended on one.
        std::string_view stoppedAt;
    };
    struct Floats {
        std::vector<float> values;
        std::string_view stoppedAt;
    };

    static Ints readInts(std::string_view text, std::size_t limit);
    static Floats readFloats(std::string_view text, std::size_t limit);
};
