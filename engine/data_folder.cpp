#include "engine/data_folder.h"

namespace engine {
namespace {

std::string& root() {
    static std::string folder{DataFolder::kDefaultRoot};
    return folder;
}

void dropPrefix(std::string_view& name, std::string_view prefix) {
    if (name.starts_with(prefix)) {
        name.remove_prefix(prefix.size());
    }
}

}  // namespace

void DataFolder::setRoot(const std::string& folder) {
    root() = folder.empty() ? std::string(kDefaultRoot) : folder;
}

const std::string& DataFolder::getRoot() {
    return root();
}

std::string DataFolder::resolve(std::string_view name) {
    if (name.starts_with('/')) {
        return std::string(name);
    }
    dropPrefix(name, "./");
    dropPrefix(name, "../data/");
    return root() + "/" + std::string(name);
}

}  // namespace engine
