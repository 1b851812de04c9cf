#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where engine data lives. The client names data files three ways, "name", "../data/name"
// and "./../data/name"; all of them mean <root>/name. A name that climbs out of the folder, or an
// absolute path outside it, resolves to the empty path, which every loader treats as missing.
class DataFolder {
  public:
    static constexpr std::string_view kDefaultRoot = "../data";

    static void setRoot(const std::string& root);
    static const std::string& getRoot();
    // Also notes the path and whether it existed, for getResolvedPaths().
    static std::string resolve(std::string_view name);

    struct ResolvedPath {
        std::string path;
        bool existed = false;
        bool operator==(const ResolvedPath&) const = default;
    };
    // Every path resolved since the last clear, in first-asked order, each with whether it
    // existed when first asked for; tests check that nothing asked for was missing. Any thread.
    static std::vector<ResolvedPath> getResolvedPaths();
    static void clearResolvedPaths();
};

}  // namespace engine
