/*
 * Gives the voxel tests their inputs: resource tables held in memory, scratch folders on disk, and
 * a writable copy of the fixture tree. A test can put that copy into a TemporaryFolder through its
 * path, change it there and let the destructor remove it. Splitting text into lines serves the
 * header's capture of standard output.
 */
#include "voxel_test_support.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include <unistd.h>

ResourceTables tablesWithCollisionCodes(const std::vector<int>& collisionCodes, int footprintCode) {
    ResourceTables tables;
    for (const int code : collisionCodes) {
        tables.shapes.push_back("res/shapes/" + std::to_string(code) + ".mesh");
        tables.rotations.push_back({Vec3f{}});
        tables.rotationsRamps.push_back({0});
        tables.rotationsCollisions.push_back({footprintCode});
        tables.collisions.push_back({code});
        tables.rotationsMirrored.push_back({0});
    }
    for (int i = 0; i < 16; ++i) {
        tables.tx1Files.push_back("res/img/tx1/" + std::to_string(i) + ".mat");
        tables.tx2Files.push_back("res/img/tx2/" + std::to_string(i) + ".mat");
    }
    tables.materials = {1, 0, 1};
    return tables;
}

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the atomic counter
    // separates folders within one process.
    root = std::filesystem::temp_directory_path() /
           ("voxel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void TemporaryFolder::write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void copyFixtureResources(const std::filesystem::path& folder) {
    std::filesystem::copy(std::filesystem::path(BRACKWATER_FIXTURES_DIR) / "res", folder,
                          std::filesystem::copy_options::recursive);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}
