/*
 * Guards a request with duplicate sockets, a byte count and a timer thread that sleeps until the
 * deadline or the destructor's wake. The timer and the byte limit end in the same step: the
 * aborted flag is set and the duplicates are shut down, both under the lock.
 */
#include "web_request_watch.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "web_cancellation.h"

WebRequestWatch::WebRequestWatch(std::shared_ptr<WebCancellation> cancellation, Clock::time_point deadline,
                                 std::size_t byteLimit)
    : cancellation(std::move(cancellation)), byteLimit(byteLimit) {
    if (this->cancellation && !this->cancellation->attach(*this)) {
        // Raised already: no timer is started, and adopt shuts down whatever socket comes.
        aborted = true;
        return;
    }
    deadlineTimer = std::thread(&WebRequestWatch::waitForDeadline, this, deadline);
}

WebRequestWatch::~WebRequestWatch() {
    if (cancellation) {
        cancellation->detach(*this);
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set under the lock, so the timer cannot miss it between its check and its sleep.
        done = true;
    }
    finished.notify_all();
    if (deadlineTimer.joinable()) {
        deadlineTimer.join();
    }
    // Closed after the join, as the timer may shut these down until then.
    for (const int socket : sockets) {
        close(socket);
    }
}

void WebRequestWatch::adopt(int socket) {
    const int copy = fcntl(socket, F_DUPFD_CLOEXEC, 0);
    std::lock_guard<std::mutex> guard(lock);
    if (copy >= 0) {
        sockets.push_back(copy);
    }
    // A socket that cannot be watched, or that belongs to an ended request, never gets to talk.
    if (copy < 0 || aborted) {
        shutdown(socket, SHUT_RDWR);
    }
}

void WebRequestWatch::received(std::size_t bytes) {
    receivedBytes += bytes;
    // Exactly byteLimit bytes still pass.
    if (receivedBytes > byteLimit) {
        abort();
    }
}

void WebRequestWatch::abort() {
    std::lock_guard<std::mutex> guard(lock);
    abortLocked();
}

bool WebRequestWatch::isAborted() const {
    std::lock_guard<std::mutex> guard(lock);
    return aborted;
}

void WebRequestWatch::abortLocked() {
    aborted = true;
    for (const int socket : sockets) {
        shutdown(socket, SHUT_RDWR);
    }
}

void WebRequestWatch::waitForDeadline(Clock::time_point deadline) {
    std::unique_lock<std::mutex> guard(lock);
    // False means the deadline passed with done still unset.
    if (!finished.wait_until(guard, deadline, [this] { return done; })) {
        abortLocked();
    }
}
