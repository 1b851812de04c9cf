#pragma once

namespace engine {

// Every engine call belongs to the thread that started the engine; debug builds check it.
class MainThread {
  public:
    // The calling thread becomes the main thread.
    static void claim();
    static bool isCurrent();
};

}  // namespace engine

#ifdef NDEBUG
#define ENGINE_ASSERT_MAIN_THREAD() ((void)0)
#else
#include <cassert>
#define ENGINE_ASSERT_MAIN_THREAD() \
    assert(::engine::MainThread::isCurrent() && "engine call off the main thread")
#endif
