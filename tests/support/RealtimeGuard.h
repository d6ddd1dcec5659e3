#pragma once

#include <string>

// Watches the calling thread for what an audio thread must never do: allocate or free memory, take
// a lock, wait, sleep or do file I/O. Linked into a test program, it replaces the allocator and the
// blocking calls of the C library for the whole program and records any call made while a
// RealtimeGuard is alive on the calling thread.
class RealtimeGuard
{
public:
    RealtimeGuard();
    ~RealtimeGuard();

    RealtimeGuard(const RealtimeGuard&) = delete;
    RealtimeGuard& operator=(const RealtimeGuard&) = delete;

    // Number of forbidden calls seen so far in any guarded scope, and the name of the first one.
    static int violations();
    static std::string firstViolation();
    // The same count without pthread_mutex_lock: what remains when a framework's own uncontended
    // locks are allowed for.
    static int violationsBesidesMutexLocks();
    static void clear();
};
