/*
 * Reads through RegularFile and writes by filling a temporary file that then takes the target's
 * place.
 */
#include "text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/regular_file.h"

std::optional<std::string> TextFile::read(const std::string& path, std::size_t maxBytes) {
    return RegularFile::read(path, maxBytes);
}

bool TextFile::writeReplacing(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename below. Binary mode keeps line ends
        // as given.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot write <" + temporary + ">: " + std::strerror(errno);
            return false;
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing first brings out errors of buffered writes, so the check below sees them while
        // the old file is still untouched.
        file.flush();
        if (!file) {
            error = "writing <" + temporary + "> failed: " + std::strerror(errno);
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = "cannot replace <" + path + ">: " + renameError.message();
        // The old file stays, and the temporary one is not left behind.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
