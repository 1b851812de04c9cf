#include "engine/data_folder.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// Images load on any thread, so the record has its own lock.
struct ResolvedRecord {
    std::mutex lock;
    std::vector<DataFolder::ResolvedPath> paths;
    std::unordered_map<std::string, size_t> index;
};

ResolvedRecord& record() {
    static ResolvedRecord instance;
    return instance;
}

// Only a path not seen before is looked at on disk: cached resources resolve their path on
// every use (a mesh per voxel node), and data files do not come and go during a run. True when
// the path is new.
bool note(const std::string& path, bool mayExist) {
    ResolvedRecord& r = record();
    const std::lock_guard guard(r.lock);
    const auto [found, inserted] = r.index.try_emplace(path, r.paths.size());
    if (inserted) {
        std::error_code error;
        r.paths.push_back({path, mayExist && std::filesystem::exists(path, error)});
    }
    return inserted;
}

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

// The path of a name inside the data folder; empty for a name that climbs out of it or an
// absolute path elsewhere. A name the folder already resolved stays as it is.
std::string pathInside(std::string_view name) {
    dropPrefix(name, "./");
    dropPrefix(name, "../data/");
    const std::filesystem::path path(name);
    if (path.is_absolute()) {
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

}  // namespace

void DataFolder::setRoot(const std::string& folder) {
    root() = folder.empty() ? std::string(kDefaultRoot) : folder;
}

const std::string& DataFolder::getRoot() {
    return root();
}

std::string DataFolder::resolve(std::string_view name) {
    const std::string path = pathInside(name);
    if (!path.empty()) {
        note(path, true);
        return path;
    }
    // A refused name is noted under its own text, as missing. The loaders see only the empty
    // path, so the name is told here, once.
    if (note(std::string(name), false)) {
        std::printf("Data folder: \"%.*s\" lies outside \"%s\"; not read\n", static_cast<int>(name.size()),
                    name.data(), root().c_str());
    }
    return path;
}

std::vector<DataFolder::ResolvedPath> DataFolder::getResolvedPaths() {
    ResolvedRecord& r = record();
    const std::lock_guard guard(r.lock);
    return r.paths;
}

void DataFolder::clearResolvedPaths() {
    ResolvedRecord& r = record();
    const std::lock_guard guard(r.lock);
    r.paths.clear();
    r.index.clear();
}

}  // namespace engine
