/*
 * Numbers a folder under the system's temporary directory, copies the staged resources in first
 * and lays the given authority file over them second, so that it replaces a staged bundle of the
 * same name.
 */
#include "run_folder.h"

#include <unistd.h>

#include <atomic>

namespace fs = std::filesystem;

RunFolder::RunFolder(const fs::path& stagedResources, const std::string& authorityPath) {
    // The process id keeps parallel test programs apart, the counter the objects within one
    // program.
    static std::atomic<int> made{0};
    folder = fs::temp_directory_path() /
             ("brackwater_run_" + std::to_string(getpid()) + "_" + std::to_string(made++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(stagedResources, resources(), fs::copy_options::recursive);
    fs::copy_file(authorityPath, resources() / "ca-bundle.crt", fs::copy_options::overwrite_existing);
}

RunFolder::~RunFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
