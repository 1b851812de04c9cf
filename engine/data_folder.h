#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where engine data lives. The client names data files three ways, "name", "../data/name"
// and "./../data/name"; all of them mean <root>/name. Absolute paths stay as they are.
class DataFolder {
  public:
    static constexpr std::string_view kDefaultRoot = "../data";

    static void setRoot(const std::string& root);
    static const std::string& getRoot();
    static std::string resolve(std::string_view name);
};

}  // namespace engine
