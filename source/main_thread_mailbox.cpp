/*
 * Carries closures to the main thread through two vectors: post() fills one under the lock, and
 * drain() swaps it for the empty one and calls the closures unlocked.
 */
#include "main_thread_mailbox.h"

#include <iterator>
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
    // Run outside the lock: a closure may post, and posting threads never wait on the work.
    std::size_t next = 0;
    try {
        while (next < running.size()) {
            // The index moves on before the call, so a closure that throws counts as run and is
            // not repeated.
            running[next++]();
        }
    } catch (...) {
        keepForNextDrain(next);
        throw;
    }
    running.clear();
}

void MainThreadMailbox::keepForNextDrain(std::size_t firstNotRun) {
    {
        std::lock_guard<std::mutex> guard(lock);
        // Inserted at the front, because other threads may have posted since the swap.
        pending.insert(pending.begin(),
                       std::make_move_iterator(running.begin() + static_cast<long>(firstNotRun)),
                       std::make_move_iterator(running.end()));
    }
    running.clear();
}
