/*
 * Checks that a path leads to a regular file and reads such a file into memory up to a byte limit.
 * The read opens first and then examines the open descriptor, so the type that was checked belongs
 * to the very file being read, even if the path is replaced meanwhile.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool RegularFile::isRegular(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> RegularFile::read(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer; the check below then refuses it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    while (text.size() < maxBytes) {
        // The last request shrinks to the room left: with maxBytes 5000 a long file is asked for
        // 4096 bytes, then 904.
        const std::size_t wanted = std::min(sizeof buffer, maxBytes - text.size());
        const ssize_t got = ::read(file.get(), buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A failure midway drops the bytes already gathered, so a caller gets no partial text.
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}
