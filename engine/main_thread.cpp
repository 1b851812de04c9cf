#include "engine/main_thread.h"

#include <atomic>
#include <thread>

namespace engine {
namespace {

// Until an engine starts, whoever calls first is the main thread (tests that build scenes
// without starting the engine).
std::atomic<std::thread::id>& owner() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

}  // namespace

void MainThread::claim() {
    owner().store(std::this_thread::get_id());
}

bool MainThread::isCurrent() {
    return owner().load() == std::this_thread::get_id();
}

}  // namespace engine
