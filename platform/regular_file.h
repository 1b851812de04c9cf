#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Data files are read only when they are regular files: a FIFO would block the open for ever and
// a device such as /dev/zero would never end, so both are refused before anything waits on them.
class RegularFile {
  public:
    // True when `path` (links followed) names a regular file; never opens it.
    static bool isRegular(const std::string& path);

    // Up to `maxBytes` of the file's content; nothing when it is missing, not a regular file or
    // cannot be read.
    static std::optional<std::string> read(const std::string& path, std::size_t maxBytes);
};
