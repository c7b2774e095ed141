/*
 * Holds a level's guests in several lists at once, next to the counters and scene positions used
 * to place them. The two reception lines are of type GuestLine, which keeps its guests front first
 * and remembers where each was last sent; the other lists are plain vectors of the same
 * references. Work that spans frames is declared as routines, and game messages arrive through
 * Handle.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/MessageSubscription.h"
#include "gameplay/Command.h"
#include "gameplay/GuestLine.h"
#include "platform/Singleton.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

class CustomerController;
class AssistantCharacter;
class RestRoom;
class IPreCheckInMachine;
class IPreOrderMachine;
class IAfterOrderMachine;
class IAfterCheckOutMachine;
struct HelperData;
struct LevelData;

// Brings the level's guests in on its schedule and runs the reception's two lines:
// check-in (grows toward -x) and check-out (grows toward +x).
class CustomerFactory : public Singleton<CustomerFactory>, public IMessageHandle {
 public:
  using Guest = Ref<CustomerController>;
  // Places of the two reception lines: one after the other along x (the check-in line
  // towards -x, the check-out line towards +x), each a little farther from the camera.
  static constexpr float LINE_SPACING = 0.5f;
  // With both steps, the third place of a line lies 2 * 0.5 = 1.0 along x and 2 * 0.01 = 0.02 in
  // depth from its head.
  static constexpr float LINE_DEPTH_STEP = 0.01f;

  // Scene settings.
  int receiptTableId = 0;
  Vec3 spawnPos, disposePos, targetPos, targetOutPos, clerkPos;
  std::vector<Ref<Template>> customerTemplates;
  AudioClip guestCheckInClip, guestCheckOutClip;
  Ref<AssistantCharacter> clerkCharacter;
  // The HUD's objective display, where the guests' objective icons fly to.
  Ref<GameObject> objectiveIcon;

  int totalCompletedCustomer = 0;
  int totalSpawnedCustomer = 0;
  bool isRoomEffectActive = false;
  float timeStamp = 0;
  std::vector<Ref<RestRoom>> restRooms;
  // The references do not keep a guest alive: one that is gone reads null and stays listed until
  // dropped, so code walking these lists has to test each entry.
  std::vector<Guest> activeCustomers;
  // Index 0 is the front. Removing a guest shifts those behind it one index forward, which changes
  // their places; GuestLine::SendTo does nothing for a guest whose place and walk are unchanged.
  GuestLine queueCustomers;
  std::vector<Guest> waitingCustomers;
  GuestLine queueOutCustomers;
  std::vector<Guest> waitingOutCustomers;
  std::vector<Guest> uncheckedCustomer;
  std::vector<int> customerIds;
  int totalQueueIn = 0;
  int totalQueueOut = 0;

  // Null while the reference is unset or its object is gone, so the result has to be tested.
  IPreCheckInMachine* PreCheckInMachine() const { return preCheckIn_.Get(); }
  IPreOrderMachine* PreOrderMachine() const { return preOrder_.Get(); }
  IAfterOrderMachine* AfterOrderMachine() const { return afterOrder_.Get(); }
  IAfterCheckOutMachine* AfterCheckOutMachine() const { return afterCheckOut_.Get(); }

  void StartSpawn();
  void SpawnCustomers(int total);
  void TakeCustomer(CustomerController* customer);
  CommandPtr GetMoveOutCommand();
  CommandPtr GetReceiptWaitCommand();
  void AddCustomerToQueue(CustomerController* customer);
  void RemoveCustomerFromQueue(CustomerController* customer);
  void AddCustomerToWaiting(CustomerController* customer);
  void RemoveCustomerFromWaiting(CustomerController* customer);
  void AddCustomerToUnchecked(CustomerController* customer);
  void RemoveCustomerFromUnchecked(CustomerController* customer);
  int GetQueueIndex(CustomerController* customer) const;
  void DisposeCustomer(CustomerController* customer);
  void SetRoomFocusEffect(bool visibility);

  CustomerController* ActiveCustomer() const;
  const std::vector<Guest>& ActiveCustomers() const { return activeCustomers; }
  CustomerController* FirstWaitingCustomer() const;
  CustomerController* FirstWaitingOutCustomer() const;
  Vec3 SpawnPos() const { return spawnPos; }

  // The level being played; null without its table.
  static const LevelData* CurrentLevel();

  void OnSelectCheckInLine();
  void OnSelectCheckOutLine();

  void Handle(const Message& message) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The lists and counters are left out of the scene fields, so they start from the initialisers
  // above.
  HOTEL_FIELDS(receiptTableId, spawnPos, disposePos, targetPos, targetOutPos, clerkPos, customerTemplates,
               guestCheckInClip, guestCheckOutClip, clerkCharacter, objectiveIcon)

 private:
  Routine SpawnSchedule(int count);
  Routine SpawnGuest(int index);
  Routine LineLayout();
  // Taken by value because the routine outlives the call that starts it: its own reference stays
  // valid and reads null if the guest goes meanwhile.
  Routine CheckOutHandOver(Ref<CustomerController> guest);
  void LayOutLine(GuestLine& line, Vec3 head, float step);
  // A GuestLine can be passed as `line` since it derives from this vector type, so either
  // reception line fits.
  void PrepareFront(std::vector<Guest>& line, std::vector<Guest>& waiting, int& counter, bool checkOut);
  void GreetClerk(const Message& message);
  std::size_t UncheckedCount();
  MessageSubscription messages_{this};
  Ref<IPreCheckInMachine> preCheckIn_;
  Ref<IPreOrderMachine> preOrder_;
  Ref<IAfterOrderMachine> afterOrder_;
  Ref<IAfterCheckOutMachine> afterCheckOut_;
};

}  // namespace hotel
