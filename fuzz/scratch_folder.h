#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A folder of the fuzzer's own for the files it writes for every input. The files go to memory
// where the system offers a folder there: on some disks each write costs milliseconds, which
// would leave the fuzzer a few dozen inputs per second.
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    return base / (name + "-" + std::to_string(getpid()));
}
