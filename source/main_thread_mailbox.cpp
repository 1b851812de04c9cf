#include "main_thread_mailbox.h"

#include <utility>

void MainThreadMailbox::post(Work work) {
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back(std::move(work));
}

void MainThreadMailbox::drain() {
    {
        std::lock_guard<std::mutex> guard(lock);
        running.swap(pending);
    }
    // Even when a closure throws, nothing that already ran is run a second time.
    struct ClearOnExit {
        std::vector<Work>& works;
        ~ClearOnExit() { works.clear(); }
    } clearOnExit{running};
    // Run outside the lock: a closure may post, and posting threads never wait on the work.
    for (Work& work : running) {
        work();
    }
}
