/*
 * Keeps a flag and the list of requests in flight under one mutex, so a request either is listed
 * in time for cancel to abort it or is refused by attach.
 */
#include "web_cancellation.h"

#include <algorithm>

#include "web_request_watch.h"

void WebCancellation::cancel() {
    std::lock_guard<std::mutex> guard(lock);
    cancelled = true;
    // The lock is held during the aborts, so detach cannot remove a watch mid-loop; abort must not
    // call back into this object, as the mutex is not recursive.
    for (WebRequestWatch* watch : inFlight) {
        watch->abort();
    }
}

bool WebCancellation::isCancelled() const {
    std::lock_guard<std::mutex> guard(lock);
    return cancelled;
}

bool WebCancellation::attach(WebRequestWatch& watch) {
    std::lock_guard<std::mutex> guard(lock);
    if (cancelled) {
        return false;
    }
    inFlight.push_back(&watch);
    return true;
}

void WebCancellation::detach(WebRequestWatch& watch) {
    std::lock_guard<std::mutex> guard(lock);
    std::erase(inFlight, &watch);
}
