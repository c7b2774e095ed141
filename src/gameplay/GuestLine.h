#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace hotel {

class CustomerController;

// A list of guests by weak reference: a guest that has gone reads null until dropped.
using GuestList = std::vector<Ref<CustomerController>>;

// The helpers every list of guests uses.
bool ListHolds(const GuestList& list, const CustomerController* guest);
// Removes the first entry of the guest; false when it was not listed.
bool RemoveFromList(GuestList& list, const CustomerController* guest);
void DropGone(GuestList& list);

// A line of guests standing on the floor, front first, as the reception and the queue
// machines keep theirs. Each guest is sent to its place over the navigation mesh; it is
// sent again only when that place changes (it moved up, the line's head moved, the mesh
// was rebuilt) or when something else gave it another walk, so a standing line costs
// no path searches.
class GuestLine : public GuestList {
 public:
  // Room for a long line from the start, so that a line growing costs no memory.
  static constexpr std::size_t kTypicalLength = 16;
  GuestLine() {
    reserve(kTypicalLength);
    sent_.reserve(kTypicalLength);
  }

  bool Contains(const CustomerController* guest) const { return ListHolds(*this, guest); }
  bool Remove(const CustomerController* guest) { return RemoveFromList(*this, guest); }
  void DropDead() { DropGone(*this); }

  // Sends the guest to the mesh point nearest `place` within `radius`, unless the last
  // call already sent it there and its walk still ends there.
  void SendTo(CustomerController* guest, Vec3 place, float radius);

 private:
  struct Sent {
    Ref<CustomerController> guest;
    Vec3 place;        // asked for
    Vec3 destination;  // where the agent's walk then ended
    std::uint64_t meshVersion = 0;
    // The last place no mesh point was found near: asking again on the same mesh fails
    // again (a long line reaches past the floor), so it is not asked every frame.
    bool missed = false;
    Vec3 missedPlace;
    float missedRadius = 0;
    std::uint64_t missedMesh = 0;
  };
  Sent* SentEntry(const CustomerController* guest);
  std::vector<Sent> sent_;  // one per guest sent; entries of guests gone are reused
  std::size_t hint_ = 0;    // the entry SentEntry found last
};

}  // namespace hotel
