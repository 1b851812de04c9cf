#pragma once

#include <filesystem>
#include <string>

// A fresh working folder for one client run, removed when the object goes: res/ holds a copy of
// the staged tables and maps, with `authorityPath` as res/ca-bundle.crt, the only authority the
// client then trusts.
class RunFolder {
  public:
    RunFolder(const std::filesystem::path& stagedResources, const std::string& authorityPath);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path resources() const { return folder / "res"; }

  private:
    std::filesystem::path folder;
};
