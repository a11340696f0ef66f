// The allocation counter. Under AddressSanitizer it listens through the sanitizer's allocation
// hook, so the sanitizer keeps its own operator new and all its checks; elsewhere the program's
// operator new and delete are replaced by ones over malloc and free that count.
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. That test is nested
// because a compiler without __has_feature could not parse it in the same condition.
#define QUORVIN_ALLOCATION_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVIN_ALLOCATION_HOOK 1
#endif
#endif

namespace {

// One flag and one total serve the whole program, so allocations on every thread are counted while
// the flag is set.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_count{0};

void counted() {
    // Relaxed order is enough for a plain total that guards no other data. Nothing here allocates,
    // so counting cannot call itself.
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if defined(QUORVIN_ALLOCATION_HOOK)

// The sanitizer runtime's hook, as its interface declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*_malloc_hook)(const volatile void*, std::size_t), void (*_free_hook)(const volatile void*));

namespace {

void onMalloc(const volatile void*, std::size_t) { counted(); }
// Frees are not counted, but the hooks are installed as a pair.
void onFree(const volatile void*) {}

// Installed once, before the first counter opens.
void installHook() {
    // A local static is initialized once, even when several threads arrive together. The comma
    // expression makes the call and then yields true.
    static const bool installed = (__sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree), true);
    (void)installed;
}

} // namespace

#else

namespace {

// The replaced operators are in place from the start, so the constructor's call has nothing to do
// here.
void installHook() {}

void* allocate(std::size_t _size) {
    counted();
    // malloc(0) may return null, which would look like a failure, while operator new must give a
    // real pointer even for size 0.
    void* p = std::malloc(_size ? _size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t _size, std::align_val_t _align) {
    counted();
    // posix_memalign() accepts no alignment below the size of a pointer, so with 8-byte pointers a
    // request for 4 becomes 8.
    const std::size_t align =
        static_cast<std::size_t>(_align) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(_align);
    void* p = nullptr;
    if (posix_memalign(&p, align, _size ? _size : 1) != 0) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t _size) { return allocate(_size); }
void* operator new[](std::size_t _size) { return allocate(_size); }
void* operator new(std::size_t _size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so a failure becomes null
    // here.
    try {
        return allocate(_size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t _size, const std::nothrow_t&) noexcept {
    try {
        return allocate(_size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t _size, std::align_val_t _align) { return allocateAligned(_size, _align); }
void* operator new[](std::size_t _size, std::align_val_t _align) { return allocateAligned(_size, _align); }
// Memory from malloc() and from posix_memalign() is released by free() alike, so every form of
// delete can ignore the size and alignment it is given.
void operator delete(void* _p) noexcept { std::free(_p); }
void operator delete[](void* _p) noexcept { std::free(_p); }
void operator delete(void* _p, std::size_t) noexcept { std::free(_p); }
void operator delete[](void* _p, std::size_t) noexcept { std::free(_p); }
void operator delete(void* _p, std::align_val_t) noexcept { std::free(_p); }
void operator delete[](void* _p, std::align_val_t) noexcept { std::free(_p); }
void operator delete(void* _p, std::size_t, std::align_val_t) noexcept { std::free(_p); }
void operator delete[](void* _p, std::size_t, std::align_val_t) noexcept { std::free(_p); }

#endif

namespace TestSupport {

// Opening a counter sets the shared total to zero, so only one should be open at a time. The hook
// is installed before counting starts, which keeps its own work out of the total.
cAllocationCounter::cAllocationCounter() {
    installHook();
    g_count.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
}

// Stops the counting but leaves the total until the next counter opens.
cAllocationCounter::~cAllocationCounter() { g_counting.store(false, std::memory_order_relaxed); }

std::size_t cAllocationCounter::count() const { return g_count.load(std::memory_order_relaxed); }

} // namespace TestSupport
