#pragma once
#include <cstdint>

namespace hotel::test {

// Counts the heap allocations (global operator new, every form) made by the calling
// thread while counting is on. The hook lives in the test binary only.
struct AllocationCounter {
  // False in sanitizer builds, whose own allocator must stay in place.
  static bool Available();
  static void Start();
  // Turns counting off and returns the allocations counted since Start.
  static std::uint64_t Stop();
  static std::uint64_t Count();
  // Allocations between Pause and Resume are not counted (someone else's work).
  static void Pause();
  static void Resume();
  // With HOTEL_ALLOC_TRACE set, each counted allocation prints its call stack to
  // standard error: the way to find what allocates.
};

// Counts inside a scope; Stop() may end it early.
class CountAllocations {
 public:
  CountAllocations() { AllocationCounter::Start(); }
  ~CountAllocations() { AllocationCounter::Stop(); }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  std::uint64_t Count() const { return AllocationCounter::Count(); }
};

}  // namespace hotel::test
