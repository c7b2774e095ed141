/*
 * Replaces the global new and delete of the test binary with versions built on malloc and free
 * that can count. Every form of new ends in Allocate or AllocateAligned, and both report to Note
 * before they take memory. Start, Pause, Resume and Stop only switch per-thread flags that Note
 * reads. In sanitizer builds the operators are left out, so the count stays at zero.
 */
#include "support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HOTEL_COUNT_ALLOCATIONS 0
#else
#define HOTEL_COUNT_ALLOCATIONS 1
#endif

namespace hotel::test {
namespace {

// Per thread, so other threads' allocations stay out of the count and no lock is needed.
thread_local bool counting = false;
thread_local bool paused = false;
// Set while a trace is printed: walking the stack or printing may allocate, and would otherwise
// enter Note again without end.
thread_local bool inHook = false;
thread_local std::uint64_t counted = 0;
const bool trace = std::getenv("HOTEL_ALLOC_TRACE") != nullptr;

#if HOTEL_COUNT_ALLOCATIONS
void Note(std::size_t size) {
  if (!counting || paused || inHook) return;
  ++counted;
  if (!trace) return;
  inHook = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fprintf(stderr, "---- allocation of %zu bytes\n", size);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  inHook = false;
}

void* Allocate(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which would look like a failure, while new must return a real
  // pointer even for size 0.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
  // 64 = 128. Size 0 stays 0 and is replaced by one full unit below.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
#endif

}  // namespace

bool AllocationCounter::Available() { return HOTEL_COUNT_ALLOCATIONS != 0; }

void AllocationCounter::Start() {
  if (trace && !inHook) {
    // The first stack walk loads its helper library; not inside the count.
    void* frames[2];
    backtrace(frames, 2);
  }
  // Each Start begins again from zero and lifts a pause, so nested counts do not add up.
  counted = 0;
  paused = false;
  counting = true;
}

std::uint64_t AllocationCounter::Stop() {
  counting = false;
  // The number is kept, so Count() still gives it until the next Start on this thread.
  return counted;
}

std::uint64_t AllocationCounter::Count() { return counted; }
void AllocationCounter::Pause() { paused = true; }
void AllocationCounter::Resume() { paused = false; }

}  // namespace hotel::test

#if HOTEL_COUNT_ALLOCATIONS
// The replaced global allocation functions of this binary.
void* operator new(std::size_t size) { return hotel::test::Allocate(size); }
void* operator new[](std::size_t size) { return hotel::test::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program, so the failure becomes null
  // here.
  try {
    return hotel::test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return hotel::test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return hotel::test::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return hotel::test::AllocateAligned(size, a); }
// free accepts memory from both malloc and aligned_alloc, so all forms of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
