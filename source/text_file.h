#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Whole-file reads and writes for the client's own small text files.
class TextFile {
  public:
    // The file's content up to maxBytes; nothing when it cannot be opened or is not a
    // regular file.
    static std::optional<std::string> read(const std::string& path, std::size_t maxBytes);

    // Writes through a temporary file beside `path` and renames it into place,
    // so a failed write never leaves a half-written file. On failure returns
    // false with the reason in `error`.
    static bool writeReplacing(const std::string& path, const std::string& text, std::string& error);
};
