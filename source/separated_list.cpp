/*
 * Cuts one element per call off the front of the text; emptying the remainder is what makes every
 * later call return false too.
 */
#include "separated_list.h"

bool SeparatedList::next(std::string_view& element) {
    if (rest.empty()) {
        return false;
    }
    const std::size_t end = rest.find(separator);
    if (end == std::string_view::npos) {
        malformed = true;
        rest = {};
        return false;
    }
    const std::string_view taken = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (taken.empty()) {
        rest = {};
        return false;
    }
    element = taken;
    return true;
}
