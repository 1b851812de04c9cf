/*
 * Queues tasks and starts a thread for a new one while fewer than the maximum are busy; a thread
 * keeps taking the oldest waiting task until none is left or stop is called. One mutex guards the
 * shared state and is released while a task runs.
 */
#include "web_request_runner.h"


bool WebRequestRunner::run(std::function<void()> task) {
    std::lock_guard<std::mutex> guard(lock);
    if (stopped) {
        return false;
    }
    waiting.push_back(std::move(task));
    if (busy < maxThreads) {
        ++busy;
        // A list keeps its nodes in place, so the reference stays valid while others are added or
        // spliced away.
        Worker& worker = workers.emplace_back();
        worker.thread = std::thread([this, &worker] { work(worker); });
    }
    return true;
}

void WebRequestRunner::work(Worker& worker) {
    std::unique_lock<std::mutex> guard(lock);
    while (!waiting.empty() && !stopped) {
        std::function<void()> task = std::move(waiting.front());
        waiting.pop_front();
        guard.unlock();
        task();
        guard.lock();
    }
    // Still under the lock that saw the queue empty, so run cannot count on a thread that is
    // leaving.
    --busy;
    worker.finished = true;
}

void WebRequestRunner::reap() {
    std::list<Worker> done;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto it = workers.begin(); it != workers.end();) {
            auto next = std::next(it);
            if (it->finished) {
                done.splice(done.end(), workers, it);
            }
            it = next;
        }
    }
    for (Worker& worker : done) {
        worker.thread.join();
    }
}

void WebRequestRunner::stop() {
    std::list<Worker> all;
    {
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
        waiting.clear();
        all.splice(all.end(), workers);
    }
    // The threads need the lock to finish, so it is released before joining.
    for (Worker& worker : all) {
        worker.thread.join();
    }
}

std::size_t WebRequestRunner::threadCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return workers.size();
}
