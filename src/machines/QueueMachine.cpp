/*
 * Keeps a line of guests in front of a machine, announces what its front guest wants and takes the
 * money. Start launches the UpdateQueue routine that a derived class supplies, and the helpers
 * here are its building blocks: Front finds the guest at the head, the Keep methods lay out the
 * line, and AnnouncementDue tells when Announce is needed. They share queueCustomers and
 * totalCustomer, so code that takes a guest out of the line must also reset the count, as
 * LeaveLine and HandOnFromLine do.
 */
#include "machines/QueueMachine.h"

#include "data/LevelRules.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "gameplay/CharacterBase.h"
#include "gameplay/CustomerController.h"
#include "gameplay/GuestLine.h"
#include "gameplay/ProductFactory.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hotel {
namespace {

constexpr float kSampleRadius = 4.0f;
constexpr float kOrderMessageDelay = 0.5f;     // game time
constexpr double kPictureDelaySeconds = 0.15;  // game time

}  // namespace

// ---- life cycle ----

void QueueMachine::OnEnable() {
  SubscribeLevelMessages();
  InitMachine();
}

void QueueMachine::OnDisable() { messages.Unsubscribe(); }

void QueueMachine::Start() { StartRoutine(UpdateQueue()); }

void QueueMachine::InitMachine() { SetUpUnlock(true); }

// ---- tables ----

float QueueMachine::ReceptionGreen() const { return level_rules::ReceptionGreen(receiptTableId); }

int QueueMachine::IngredientFee() const {
  auto* hotels = HotelDataController::TryInstance();
  const IngredientData* fee = hotels ? hotels->GetIngredientById(itemId) : nullptr;
  // Also true when there is no hotel data at all, since the record is null then too; the fee is 0
  // in both cases.
  if (!fee) {
    Log::Warning("machine " + std::to_string(id) + " has no fee record " + std::to_string(itemId));
    return 0;
  }
  // The machine's own upgrade level, not the fee record's.
  return AtLevel(fee->golds, Level(), 0);
}

int QueueMachine::ProductReward() const {
  auto* products = ProductFactory::TryInstance();
  return products ? products->GetFoodReward(itemId) : 0;
}

void QueueMachine::Pay(CustomerController* guest, int coins) const {
  // The coins count for the level even if the guest is gone; only the effects below need the
  // guest.
  if (auto* session = GameController::TryInstance()) session->coinGain += coins;
  if (!guest) return;
  guest->SpawnCoinEffect(coins);
  guest->SpawnTargetProp(0);
}

// ---- guests and lists ----

bool QueueMachine::HasWaitingCustomer(int) const {
  // An entry whose guest is gone tests false, so a list with nothing but such entries counts as
  // nobody waiting.
  return std::any_of(waitingCustomers.begin(), waitingCustomers.end(), [](const Guest& g) { return bool(g); });
}

bool QueueMachine::Contains(const std::vector<Guest>& list, const CustomerController* guest) {
  return ListHolds(list, guest);
}

bool QueueMachine::RemoveFrom(std::vector<Guest>& list, const CustomerController* guest) {
  return RemoveFromList(list, guest);
}

void QueueMachine::DropDead(std::vector<Guest>& list) { DropGone(list); }

void QueueMachine::LeaveLine(CustomerController* guest) {
  RemoveFrom(queueCustomers, guest);
  RemoveFrom(waitingCustomers, guest);
  // The length alone could miss a change: if one guest leaves a line of 3 and another joins, it is
  // 3 again, but the front may be new. Zero forces the announcement.
  totalCustomer = 0;
}

void QueueMachine::HandOnFromLine(CustomerController* guest, CustomerState state, std::vector<Guest>& pending) {
  if (!guest) return;
  guest->state = state;
  RemoveFrom(queueCustomers, guest);
  totalCustomer = 0;
  pending.emplace_back(guest);
}

CustomerController* QueueMachine::Front() {
  DropDead(queueCustomers);
  return queueCustomers.empty() ? nullptr : queueCustomers.front().Get();
}

Vec3 QueueMachine::PositionOf(const Ref<GameObject>& place, Vec3 fallback) {
  GameObject* p = place.Get();
  return p ? p->transform.position() : fallback;
}

void QueueMachine::Give(CustomerController* guest, CommandPtr command, bool quiet) {
  if (!guest || !command) return;
  // This test only decides on the warning; the command goes to AddCommand either way.
  if (!guest->CanAddCommand() && !quiet)
    Log::Warning("guest '" + guest->gameObject().name + "' drops the command '" +
                 std::string(command->name.empty() ? std::string_view("AddToQueue") : command->name) +
                 "': its command ring is too short for the script");
  guest->AddCommand(std::move(command));
}

CommandPtr QueueMachine::MoveTo(Vec3 place) {
  return MakeCommand<MoveCommand>(place, static_cast<CommandIndexTag*>(nullptr));
}

// ---- the line on the floor ----

void QueueMachine::KeepSingleFile(Vec3 head) {
  queueCustomers.DropDead();
  // The index is signed so that the loop can end below 0, and an empty line starts at -1 and does
  // nothing. With the head at x 2 and offSet.x 1, the guest at index 3 is sent to x 5.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(queueCustomers.size()) - 1; i >= 0; --i)
    queueCustomers.SendTo(queueCustomers[static_cast<std::size_t>(i)].Get(), head + offSet * static_cast<float>(i),
                          kSampleRadius);
}

// The first place lies one unit beside the head, and offSet, mirrored on the left, is added per
// index. With the head at x 5, offSet.x 2 and a guest at x 3, b is -1 and index 2 gives 5 - 1 - 4
// = 0. A guest exactly at the head's x goes right.
Vec3 QueueMachine::TwoSidedPlace(Vec3 head, float guestX, int i) const {
  const float b = guestX < head.x ? -1.0f : 1.0f;
  const float k = static_cast<float>(i);
  return head + Vec3(b + b * offSet.x * k, b * offSet.y * k, b * offSet.z * k);
}

void QueueMachine::KeepTwoSided(Vec3 head) {
  queueCustomers.DropDead();
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(queueCustomers.size()) - 1; i >= 0; --i) {
    CustomerController* guest = queueCustomers[static_cast<std::size_t>(i)].Get();
    queueCustomers.SendTo(guest, TwoSidedPlace(head, guest->transform().position().x, static_cast<int>(i)),
                          kSampleRadius);
  }
}

bool QueueMachine::Near(const CustomerController* guest, Vec3 point, float within) {
  // Only x and y count, so a difference in depth does not keep a guest from being near.
  return guest && Vec2::Distance(guest->transform().position().XY(), point.XY()) <= within;
}

// ---- the announcement ----

bool QueueMachine::AnnouncementDue() const {
  // A line announced at 2 that grows to 3 is due again, as is one that shrinks.
  return totalCustomer == 0 || totalCustomer != static_cast<int>(queueCustomers.size());
}

void QueueMachine::SendOrderMessage() const {
  if (auto* bus = MessageManager::Instance())
    bus->SendMessageWithDelay(Message(PellMessageType::OnCustomerOrder, {std::any(std::vector<int>{itemId})}),
                              kOrderMessageDelay);
}

Routine QueueMachine::Announce(Guest guest, bool full) {
  // Noted before the wait below, so that a routine checking every frame does not announce the same
  // line again meanwhile.
  totalCustomer = static_cast<int>(queueCustomers.size());
  if (CustomerController* g = guest.Get(); g && full) g->ChangeClockType(true);
  SendOrderMessage();
  if (!full) co_return;
  co_await WaitSeconds(GameSeconds(kPictureDelaySeconds));
  // The guest may have gone or stopped waiting during the delay, so the reference is read afresh
  // instead of keeping the pointer from above.
  if (CustomerController* g = guest.Get(); g && g->IsWaiting()) g->SpawnProductById(itemId);
}

// ---- work ----

void QueueMachine::EndWorkInProgress() {
  // A positive timeRemain is the sign of work under way; without it the assistant's animation is
  // left alone.
  if (timeRemain > 0) PlayAssistant(CharacterBase::IDLE);
  timeRemain = 0;
}

}  // namespace hotel
