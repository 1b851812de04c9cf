#include "engine/data_folder.h"

#include <filesystem>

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

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void DataFolder::setRoot(const std::string& folder) {
    root() = folder.empty() ? std::string(kDefaultRoot) : folder;
}

const std::string& DataFolder::getRoot() {
    return root();
}

std::string DataFolder::resolve(std::string_view name) {
    dropPrefix(name, "./");
    dropPrefix(name, "../data/");
    const std::filesystem::path path(name);
    if (path.is_absolute()) {
        // A name the folder already resolved stays; anything else outside it is missing.
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::absolute(root(), error);
        return !error && isInside(path, folder) ? std::string(name) : std::string();
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        return {};
    }
    return root() + "/" + std::string(name);
}

}  // namespace engine
