#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WebCancellation;

// Ends one web request early: when its cancellation is raised, when its
// deadline passes (whether or not bytes arrive), or when more bytes arrive than
// a page may have. Ending means shutting its sockets down, which wakes the
// library in whatever it waits for. The watch keeps duplicates of the
// library's descriptors and shuts those down, so that it never touches a
// descriptor number the library has closed and the system may have handed out
// again; the duplicates are closed with the watch.
class WebRequestWatch {
  public:
    using Clock = std::chrono::steady_clock;

    // `cancellation` may be null. Aborted from the start when it is raised already.
    WebRequestWatch(std::shared_ptr<WebCancellation> cancellation, Clock::time_point deadline,
                    std::size_t byteLimit);
    ~WebRequestWatch();
    WebRequestWatch(const WebRequestWatch&) = delete;
    WebRequestWatch& operator=(const WebRequestWatch&) = delete;

    // For the library's socket hook, on the request's thread, right after it made `socket`.
    void adopt(int socket);
    // Bytes that arrived for the request, on the request's thread; past the limit it is aborted.
    void received(std::size_t bytes);
    void abort();
    bool isAborted() const;

  private:
    void abortLocked();
    void waitForDeadline(Clock::time_point deadline);

    const std::shared_ptr<WebCancellation> cancellation;
    const std::size_t byteLimit;
    std::size_t receivedBytes = 0;

    mutable std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool aborted = false;
    std::vector<int> sockets;
    std::thread deadlineTimer;
};
