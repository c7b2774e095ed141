#include "platform/Object.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace hotel::detail {
namespace {

struct Table {
  std::vector<std::uint32_t> numbers;
  std::vector<std::uint32_t> free;  // slots to reuse, the last freed first
};

// Never destroyed: objects with static storage may outlive any other static.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

std::uint32_t ObjectSlots::Take() {
  Table& t = TheTable();
  if (!t.free.empty()) {
    const std::uint32_t slot = t.free.back();
    t.free.pop_back();
    return slot;
  }
  if (t.numbers.size() == t.numbers.capacity()) t.numbers.reserve(std::max<std::size_t>(4096, t.numbers.size() * 2));
  t.numbers.push_back(0);
  numbers_ = t.numbers.data();
  return static_cast<std::uint32_t>(t.numbers.size() - 1);
}

void ObjectSlots::Release(std::uint32_t slot) {
  Table& t = TheTable();
  // A slot whose number would wrap round is never reused: a stale reference could match it.
  if (++t.numbers[slot] == std::numeric_limits<std::uint32_t>::max()) return;
  t.free.push_back(slot);
}

}  // namespace hotel::detail

namespace hotel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HOTEL_OBJECT_POOLS 0  // the sanitizer must see every object's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOTEL_OBJECT_POOLS 0
#endif
#endif
#ifndef HOTEL_OBJECT_POOLS
#define HOTEL_OBJECT_POOLS 1
#endif

constexpr std::size_t kLine = 64;
constexpr std::align_val_t kLineAlign{kLine};

#if HOTEL_OBJECT_POOLS
// Sizes up to this come from the pools; larger objects are rare and allocated alone.
constexpr std::size_t kLargestPooled = 64 * kLine;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  FreeBlock* free[kLargestPooled / kLine + 1] = {};  // by size in lines; the last freed first
};

// Never destroyed, like the slot table: objects with static storage may outlive it.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t Lines(std::size_t size) { return (size + kLine - 1) / kLine; }

// Carves a new chunk into blocks of `lines` lines onto the free list. Chunks are kept
// for the program's life: objects of a size come and go all game long.
void Refill(FreeBlock*& list, std::size_t lines) {
  const std::size_t block = lines * kLine;
  const std::size_t count = std::max<std::size_t>(4, kChunkBytes / block);
  auto* chunk = static_cast<char*>(::operator new(block * count, kLineAlign));
  // Linked so that the blocks are handed out in address order.
  for (std::size_t i = count; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
    b->next = list;
    list = b;
  }
}
#endif

}  // namespace

void* detail::AllocateOnLine(std::size_t size) {
#if HOTEL_OBJECT_POOLS
  if (size <= kLargestPooled) {
    FreeBlock*& list = ThePools().free[Lines(size)];
    if (!list) Refill(list, Lines(size));
    FreeBlock* b = list;
    list = b->next;
    return b;
  }
#endif
  return ::operator new(size, kLineAlign);
}

void detail::FreeOnLine(void* memory, std::size_t size) {
  if (!memory) return;
#if HOTEL_OBJECT_POOLS
  if (size <= kLargestPooled) {
    FreeBlock*& list = ThePools().free[Lines(size)];
    auto* b = static_cast<FreeBlock*>(memory);
    b->next = list;
    list = b;
    return;
  }
#endif
  ::operator delete(memory, size, kLineAlign);
}

}  // namespace hotel
