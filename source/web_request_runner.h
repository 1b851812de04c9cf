#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

// Runs the web flow's requests off the main thread: at most `maxThreads` at
// once, later ones wait in order, none is dropped until stop. Every thread is
// joinable: finished ones are reaped each frame, stop joins the rest.
class WebRequestRunner {
  public:
    static constexpr std::size_t kMaxThreads = 8;

    explicit WebRequestRunner(std::size_t maxThreads = kMaxThreads) : maxThreads(maxThreads) {}
    ~WebRequestRunner() { stop(); }
    WebRequestRunner(const WebRequestRunner&) = delete;
    WebRequestRunner& operator=(const WebRequestRunner&) = delete;

    // False once stopped: the task is not run.
    bool run(std::function<void()> task);
    // Joins the threads that have run out of work.
    void reap();
    // Drops the waiting tasks and joins every thread; the tasks in flight must end on their own
    // (the web calls' cancellation ends them).
    void stop();

    std::size_t threadCount() const;

  private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    void work(Worker& worker);

    const std::size_t maxThreads;
    mutable std::mutex lock;
    std::deque<std::function<void()>> waiting;
    std::list<Worker> workers;
    std::size_t busy = 0;
    bool stopped = false;
};
