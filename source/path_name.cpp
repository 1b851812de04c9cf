/*
 * Checks names character by character against a fixed ASCII set, independent of the locale.
 */
#include "path_name.h"

#include <algorithm>

namespace path_name {

bool isPathName(std::string_view name) {
    // all_of is true for an empty range, hence the separate test.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool isSkinModelName(std::string_view name) {
    constexpr std::string_view kSkinPrefix = "anime";
    return name.starts_with(kSkinPrefix) && isPathName(name.substr(kSkinPrefix.size()));
}

}  // namespace path_name
