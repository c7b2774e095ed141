#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/Command.h"
#include "gameplay/CustomerState.h"
#include "gameplay/GuestLine.h"
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"

namespace hotel {

class CustomerController;

// What the machines that serve a line of guests share: the line and the guests handed
// over, the patience of the guests waiting here, laying the line out on the floor, the
// order announcement of the guest at its head, and paying.
//
// Set-up follows the common machine life cycle (bus subscription and unlock check when
// enabled); the line routine starts with the component and stops at the level's end.
class QueueMachine : public MachineBase, public IQueueMachine {
 public:
  using Guest = Ref<CustomerController>;

  GuestLine queueCustomers;             // the line, front first; filled by the guests' add-to-queue command
  std::vector<Guest> waitingCustomers;  // handed over and not yet served, in hand-over order
  int receiptTableId = 0;               // the reception desk whose patience the guests here share
  int itemId = 0;                       // what the machine delivers: shown over the guest, paid for
  Vec3 offSet;                          // spacing of two places of the line
  int totalCustomer = 0;                // line length at the last announcement; 0 asks for a new one

  HOTEL_FIELDS_WITH_BASE(MachineBase, receiptTableId, itemId, offSet)

  std::vector<Guest>& QueueCustomers() override { return queueCustomers; }
  bool HasWaitingCustomer(int) const;

  // The green patience phase of a guest waiting here: the desk's work time at its level.
  float ReceptionGreen() const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 protected:
  // Per-level set-up after the unlock check; runs when the component is enabled.
  virtual void InitMachine();
  // The line routine: one pass per frame until the level ends.
  virtual Routine UpdateQueue() = 0;

  // The world position of a scene-set transform, or `fallback` when it is not set.
  static Vec3 PositionOf(const Ref<GameObject>& place, Vec3 fallback);
  Vec3 PositionOf(const Ref<GameObject>& place) const { return PositionOf(place, transform().position()); }

  // Appends a command to a guest's script. A guest whose ring is too short for the
  // script drops it; that is logged unless `quiet`.
  static void Give(CustomerController* guest, CommandPtr command, bool quiet = false);
  static CommandPtr MoveTo(Vec3 place);

  // Callbacks bound to this machine that do nothing once it is gone.
  template <class M>
  std::function<void(CustomerController*)> Bind(void (M::*action)(CustomerController*)) {
    Ref<M> self(static_cast<M*>(this));
    return [self, action](CustomerController* c) {
      if (M* m = self.Get()) (m->*action)(c);
    };
  }

  // The line on the navigation mesh: each guest, from the last to the front, walks to
  // the mesh point nearest its place.
  void KeepSingleFile(Vec3 head);
  void KeepTwoSided(Vec3 head);
  // Place of the guest at index `i` of a two-sided line: on the side it stands on now.
  Vec3 TwoSidedPlace(Vec3 head, float guestX, int i) const;

  // The line's front guest (dead entries dropped), or null.
  CustomerController* Front();
  // The front guest has reached the head of a single-file line.
  static bool Near(const CustomerController* guest, Vec3 point, float within);
  bool AnnouncementDue() const;
  // Announces what the front guest wants: the line length is noted, the bus hears
  // OnCustomerOrder with [itemId] 0.5 s later; with `full`, the guest also gets its front
  // clock and, 0.15 s later if it still waits, the picture of itemId over it.
  Routine Announce(Guest guest, bool full);
  void SendOrderMessage() const;

  // The start of every queue machine's CompleteWork: a work cut short lets the
  // assistant stop working; no work is under way afterwards.
  void EndWorkInProgress();
  // The coins the machine takes: its fee record at the machine's own level, or the
  // value of its product.
  int IngredientFee() const;
  int ProductReward() const;
  // Adds coins to the level and shows them at the guest.
  void Pay(CustomerController* guest, int coins) const;

  // The shared list helpers, by their names in the machines.
  static bool Contains(const std::vector<Guest>& list, const CustomerController* guest);
  static bool RemoveFrom(std::vector<Guest>& list, const CustomerController* guest);
  static void DropDead(std::vector<Guest>& list);
  // A guest done with this machine: out of its line and its waiting list, the line's
  // count started again.
  void LeaveLine(CustomerController* guest);
  // A guest done here whom another place takes next: out of the line, in `state`, on
  // `pending` until it is sent on (its waiting entry stays until its wait is over).
  void HandOnFromLine(CustomerController* guest, CustomerState state, std::vector<Guest>& pending);

 private:
};

}  // namespace hotel
