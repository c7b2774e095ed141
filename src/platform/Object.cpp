#include "platform/Object.h"

#include <limits>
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
