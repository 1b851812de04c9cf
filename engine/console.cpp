/*
 * Keeps one process-wide number in a function-local static, 0 until it is first set.
 */
#include "engine/console.h"

namespace engine {
namespace {

int& lockValue() {
    static int lock = 0;
    return lock;
}

}  // namespace

void Console::setLock(int lock) {
    lockValue() = lock;
}

int Console::getLock() {
    return lockValue();
}

}  // namespace engine
