#include "engine/main_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// Until an engine starts and claims it, the main thread is the one that started the program:
// this runs during static initialisation, before main().
std::atomic<std::thread::id> owner{std::this_thread::get_id()};

}  // namespace

void MainThread::claim() {
    owner.store(std::this_thread::get_id());
}

bool MainThread::isCurrent() {
    return owner.load() == std::this_thread::get_id();
}

void MainThread::reportForeignCall(const char* function) {
    std::fprintf(stderr, "%s: engine call off the main thread\n", function);
    std::abort();
}

}  // namespace engine
