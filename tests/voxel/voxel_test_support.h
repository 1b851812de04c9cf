#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resource_tables.h"

// Resource tables built in memory: one shape per collision code, each with one
// rotation and the given footprint code, and enough textures for any record.
ResourceTables tablesWithCollisionCodes(const std::vector<int>& collisionCodes, int footprintCode = 0);

// A fresh folder under the system's temporary folder, removed again at the end.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes a file below the folder, making its parent folders.
    void write(const std::string& relativePath, const std::string& text) const;

  private:
    std::filesystem::path root;
};

// Copies the fixture resource tree into `folder`, for tests that change it.
void copyFixtureResources(const std::filesystem::path& folder);

std::vector<std::string> splitLines(const std::string& text);

// What a call wrote to standard output, split into lines.
template <typename Call>
std::vector<std::string> outputLines(Call call) {
    testing::internal::CaptureStdout();
    call();
    return splitLines(testing::internal::GetCapturedStdout());
}
