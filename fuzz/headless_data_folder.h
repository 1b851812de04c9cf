#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/testing.h"
#include "fuzz/scratch_folder.h"

// A private data folder with a world file, over which the engine runs headless; removed with
// the engine when the fuzzer exits.
class HeadlessDataFolder {
  public:
    explicit HeadlessDataFolder(const std::string& name) : root_(scratchFolder(name)) {
        std::filesystem::create_directories(root_);
        write("brackwater.world", R"({"nodes": [{"type": "player_spectator", "name": "cam"}]})");
        engine::testing::startHeadless(root_.string());
    }
    ~HeadlessDataFolder() {
        engine::testing::stop();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    HeadlessDataFolder(const HeadlessDataFolder&) = delete;
    HeadlessDataFolder& operator=(const HeadlessDataFolder&) = delete;

    void write(const char* name, std::string_view text) const {
        std::ofstream(root_ / name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }

  private:
    std::filesystem::path root_;
};

// The text up to the next '|', taken off `rest` together with the bar.
inline std::string_view nextPart(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    const std::string_view part = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return part;
}
