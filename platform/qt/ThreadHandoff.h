// Qt hands posted events and queued calls from one thread to another under
// locks of its own, which ThreadSanitizer cannot see in a Qt that was not
// built with it: every hand-off would read as a race. These mark the
// hand-off where the program's layer makes it, as the queue's lock orders it:
// whatever a thread did before it posted comes before what the receiving
// thread does once it takes events. Without ThreadSanitizer they are empty.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define FWU_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FWU_TSAN 1
#endif
#endif

#ifdef FWU_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

#ifdef FWU_TSAN
inline char g_handoffToken;
// Before a thread posts an event or queues a call to another thread.
inline void ReleaseToQueue() { __tsan_release(&g_handoffToken); }
// Where a thread takes what was posted to it, before it touches any of it.
inline void AcquireFromQueue() { __tsan_acquire(&g_handoffToken); }
#else
inline void ReleaseToQueue() {}
inline void AcquireFromQueue() {}
#endif

} // namespace platform
