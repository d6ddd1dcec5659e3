/*
 * Replaces the allocator and the blocking calls of the C library with versions that pass their
 * name to record before doing the real work. A RealtimeGuard raises a depth kept per thread, and
 * record ignores calls made while that depth is zero. The counts and the first name are atomics
 * shared by all threads, so they add up over every guarded scope until clear resets them. Nothing
 * on the recording path may allocate or lock, since it would come back into these same functions.
 */
#include "RealtimeGuard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// Declared by hand because the public headers do not offer them. The replacements must call these
// names: calling malloc from inside malloc would recurse without end.
extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace
{
// A depth rather than a flag, so that the end of an inner guard leaves an outer one in force.
thread_local int guardDepth = 0;
std::atomic<int> violationCount { 0 };
// Points at string literals, which live as long as the program, so keeping the name needs no copy.
std::atomic<const char*> firstName { nullptr };
std::atomic<int> mutexLockCount { 0 };

void record(const char* name) noexcept
{
    if (guardDepth == 0)
        return;
    // The exchange succeeds only while firstName is still null, so later calls leave the first
    // name in place.
    const char* none = nullptr;
    firstName.compare_exchange_strong(none, name);
    ++violationCount;
    if (std::strcmp(name, "pthread_mutex_lock") == 0)
        ++mutexLockCount;
}

template <typename Function>
Function next(const char* name) noexcept
{
    // RTLD_NEXT searches the objects after this one, which skips the wrapper itself and finds the
    // library's function.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

// The depth belongs to the thread, so a guard must be destroyed on the thread that created it.
RealtimeGuard::RealtimeGuard() { ++guardDepth; }
RealtimeGuard::~RealtimeGuard() { --guardDepth; }

int RealtimeGuard::violations() { return violationCount.load(); }

// With five calls recorded, three of them pthread_mutex_lock, this gives 2. A trylock or a
// read-write lock still counts.
int RealtimeGuard::violationsBesidesMutexLocks() { return violationCount.load() - mutexLockCount.load(); }

// Building the string can itself allocate for a longer name, so read it after the guard has ended.
std::string RealtimeGuard::firstViolation()
{
    const char* name = firstName.load();
    return name != nullptr ? name : "";
}

// Leaves the depth alone: a guard that is alive goes on counting from zero.
void RealtimeGuard::clear()
{
    violationCount = 0;
    mutexLockCount = 0;
    firstName = nullptr;
}

// The C allocator. glibc's own entry points do the work, so nothing here needs dlsym.
extern "C" void* malloc(size_t size)
{
    record("malloc");
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    record("calloc");
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size)
{
    record("realloc");
    return __libc_realloc(pointer, size);
}

extern "C" void free(void* pointer)
{
    // Freeing null does no work, so it is not held against the caller.
    if (pointer != nullptr)
        record("free");
    __libc_free(pointer);
}

extern "C" int posix_memalign(void** result, size_t alignment, size_t size)
{
    record("posix_memalign");
    *result = __libc_memalign(alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    record("aligned_alloc");
    return __libc_memalign(alignment, size);
}

// The C++ allocator, in case the standard library's operators do not go through malloc.
void* operator new(size_t size)
{
    record("operator new");
    // A request for zero bytes becomes one byte, because operator new must not return null. Going
    // straight to glibc records the allocation once, under this name alone.
    if (void* p = __libc_malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }

void* operator new(size_t size, std::align_val_t alignment)
{
    record("operator new (aligned)");
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    record("operator new (nothrow)");
    return __libc_malloc(size != 0 ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

void operator delete(void* p) noexcept
{
    if (p != nullptr)
        record("operator delete");
    __libc_free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { operator delete(p); }

// Locks, waits, sleeps and I/O: forwarded to the C library after being recorded.
#define PULVEX_FORWARD(returnType, name, parameters, arguments)                              \
    extern "C" returnType name parameters                                                     \
    {                                                                                         \
        record(#name);                                                                        \
        static const auto real = next<returnType(*) parameters>(#name);                       \
        return real arguments;                                                                \
    }

// Each line defines one wrapper under the library's own name. It looks up the real function on its
// first call and keeps the pointer in a static for the calls that follow.
PULVEX_FORWARD(int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
PULVEX_FORWARD(int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
PULVEX_FORWARD(int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
PULVEX_FORWARD(int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
PULVEX_FORWARD(int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
PULVEX_FORWARD(int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
PULVEX_FORWARD(int, sem_wait, (sem_t * s), (s))
PULVEX_FORWARD(int, nanosleep, (const struct timespec* a, struct timespec* b), (a, b))
PULVEX_FORWARD(int, usleep, (useconds_t t), (t))
PULVEX_FORWARD(int, sched_yield, (), ())
PULVEX_FORWARD(ssize_t, write, (int fd, const void* data, size_t size), (fd, data, size))
PULVEX_FORWARD(ssize_t, read, (int fd, void* data, size_t size), (fd, data, size))
