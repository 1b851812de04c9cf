#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where engine data lives. The client names data files three ways, "name", "../data/name"
// and "./../data/name"; all of them mean <root>/name. A name that climbs out of the folder, or an
// absolute path outside it, resolves to the empty path, which every loader treats as missing.
class DataFolder {
  public:
    static constexpr std::string_view kDefaultRoot = "../data";

    static void setRoot(const std::string& root);
    static const std::string& getRoot();
    static std::string resolve(std::string_view name);
};

}  // namespace engine
