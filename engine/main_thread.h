#pragma once

namespace engine {

// Every engine call belongs to the thread that started the engine; debug and sanitizer builds
// check it.
class MainThread {
  public:
    // The calling thread becomes the main thread.
    static void claim();
    static bool isCurrent();
    // Stops the program with a message naming the call that came from another thread.
    [[noreturn]] static void reportForeignCall(const char* function);
};

}  // namespace engine

// Sanitizer builds are test builds of an optimised program, where NDEBUG hides assert(), so
// they ask for the check explicitly.
#if !defined(NDEBUG) || defined(BRACKWATER_CHECK_MAIN_THREAD)
#define ENGINE_MAIN_THREAD_CHECKED 1
#define ENGINE_ASSERT_MAIN_THREAD()                                \
    (::engine::MainThread::isCurrent() ? static_cast<void>(0)     \
                                       : ::engine::MainThread::reportForeignCall(__func__))
#else
#define ENGINE_MAIN_THREAD_CHECKED 0
#define ENGINE_ASSERT_MAIN_THREAD() static_cast<void>(0)
#endif
