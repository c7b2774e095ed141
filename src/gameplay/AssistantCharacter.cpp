/*
 * Runs the assistant in a level: it queues commands in a ring, carries up to two food items, and
 * drives the skeleton, the navigation agent and the thought bubbles. OnEnable sizes the ring and
 * works out the base speed, and must come before commands are added. Game messages then start the
 * player loop, apply the speed, and clear everything at the end. Stored commands and activeCommand
 * share one numbering, which adding and popping keep current. A refused throw holds the agent
 * still for a moment; heldSpeed_, refusals_ and ended_ are the state that lets timers, boosts and
 * the end of the game overlap.
 */
#include "gameplay/AssistantCharacter.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "data/LevelRules.h"
#include "data/PassHelperController.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/Food.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/ProductFactory.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hotel {

namespace {

constexpr const char* kClerkTag = "Clerk";
constexpr const char* kGreet = "Greet";
constexpr double kRefusalSeconds = 0.8;  // real time
constexpr double kBubbleSeconds = 0.8;   // real time
constexpr float kFacingDistance = 0.2f;
constexpr float kCornerSnapDistance = 0.24f;
constexpr float kBubbleNearer = 0.1f;  // towards the camera

// Used for both subscribing and unsubscribing, so the two stay matched. A type added here also
// needs a case in Handle, or it falls to the default and does nothing.
constexpr PellMessageType kHandled[] = {PellMessageType::OnGameStart, PellMessageType::OnGamePlay,
                                        PellMessageType::OnGameEnd, PellMessageType::OnWinGame,
                                        PellMessageType::OnLoseGame};

// ---- the navigation agent, as the assistant uses it ----

float NavSpeed(NavMeshAgent* agent) { return agent ? agent->speed : 0.f; }

void NavSetSpeed(NavMeshAgent* agent, float speed) {
  if (agent) agent->speed = speed;
}

Vec2 NavVelocity(NavMeshAgent* agent) { return agent ? agent->velocity().XY() : Vec2{}; }

std::optional<Vec2> NavCorner(NavMeshAgent* agent) {
  if (!agent) return std::nullopt;
  return agent->steeringTarget().XY();
}

// The path state and destination are read before the warp, so an agent that was walking can be
// sent on to the same place. Its own z is kept, because a corner has only x and y.
void NavSnapToCorner(NavMeshAgent* agent, Vec2 corner) {
  if (!agent) return;
  const bool walking = agent->hasPath();
  const Vec3 destination = agent->destination();
  agent->Warp(Vec3(corner, agent->gameObject().transform.position().z));
  if (walking) agent->SetDestination(destination);
}

void NavHalt(NavMeshAgent* agent) {
  if (!agent) return;
  agent->ResetPath();
  agent->Stop();
}

// ---- the skeleton ----

void SkeletonPlay(SkeletonAnimation* skeleton, const std::string& state) {
  if (skeleton) skeleton->Play(state);
}

void SkeletonSetBool(SkeletonAnimation* skeleton, const char* name, bool value) {
  if (skeleton) skeleton->SetBool(name, value);
}

GameObject* SkeletonObject(SkeletonAnimation* skeleton) { return skeleton ? &skeleton->gameObject() : nullptr; }

// The parent's rotation is taken off, since only the local angle can be set: under a parent turned
// by 180, a world angle of 180 becomes a local 0.
void SetWorldRotationY(GameObject& obj, float degrees) {
  const Transform* parent = obj.transform.parent();
  obj.transform.localRotationY = degrees - (parent ? parent->rotationY() : 0.f);
}

// True for angles strictly between 90 and 270 after whole turns and the sign are dropped: 540 and
// -180 both count as 180, while exactly 90 does not.
bool Flipped(float degrees) {
  const float r = std::fmod(std::fabs(degrees), 360.f);
  return std::fabs(r - 180.f) < 90.f;
}

}  // namespace

// ---- AssistantEvent ----

void AssistantEvent::AddListener(const Object* owner, std::function<void()> callback) {
  if (!callback) return;
  listeners_.push_back({Ref<const Object>(owner), owner, std::move(callback)});
}

void AssistantEvent::RemoveListeners(const Object* owner) {
  std::erase_if(listeners_, [owner](const Listener& l) { return l.key == owner; });
}

void AssistantEvent::Raise() {
  // Listeners whose owner has gone are dropped before the copy is made.
  std::erase_if(listeners_, [](const Listener& l) { return l.key && !l.owner; });
  // A listener may add or remove listeners while it runs: walk a copy.
  const auto snapshot = listeners_;
  // Ownership is checked again for each call, because an earlier callback may have destroyed a
  // later owner. A listener removed during the walk is still called this time if its owner lives.
  for (const auto& l : snapshot)
    if (!l.key || l.owner) l.callback();
}

std::size_t AssistantEvent::Count() const {
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                [](const Listener& l) { return !l.key || l.owner; }));
}

// ---- set-up and messages ----

void AssistantCharacter::OnEnable() {
  if (auto* bus = MessageManager::Instance())
    for (auto type : kHandled) bus->AddSubcriber(type, this);

  // Each enabling starts with an empty ring, where a null slot means free and both indices meet at
  // 0.
  commands.assign(static_cast<std::size_t>(CommandRingSize()), nullptr);
  firstIndex = 0;
  lastIndex = 0;

  NavMeshAgent* agent = Agent();
  if (GameObject* skeleton = SkeletonObject(characterAnimator.Get())) spineTransform = skeleton;
  if (agent) {
    // Read once: later set-ups must not compound a boosted speed.
    if (!configuredSpeed_) configuredSpeed_ = NavSpeed(agent);
    int speedMult = 0;
    auto* save = DataController::TryInstance();
    auto* helpers = PassHelperController::TryInstance();
    if (save && helpers && save->gameData)
      if (const HelperData* h = helpers->GetHelperData(save->gameData->lostCount)) speedMult = h->speedMult;
    // The helper bonus is a percentage: a configured speed of 3 with a speedMult of 20 gives 3.6.
    // The agent receives it only when ApplyMoveSpeed runs.
    moveSpeedBase = *configuredSpeed_ * (1.f + static_cast<float>(speedMult) / 100.f);
  }
  RefreshCarryingPose();
}

void AssistantCharacter::OnDisable() {
  if (auto* bus = MessageManager::Instance())
    for (auto type : kHandled) bus->RemoveSubcriber(type, this);
}

void AssistantCharacter::Handle(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnGameStart:
      ended_ = false;
      StartPlayerLoop();
      break;
    case PellMessageType::OnGamePlay:
      ApplyMoveSpeed();
      break;
    case PellMessageType::OnGameEnd:
      // Set first so that a refusal still being timed does not play a pose over the win or lose
      // animation.
      ended_ = true;
      std::fill(commands.begin(), commands.end(), nullptr);
      firstIndex = 0;
      lastIndex = 0;
      activeCommand = nullptr;
      StopPlayerLoop();
      NavHalt(Agent());
      break;
    case PellMessageType::OnWinGame:
      PlayAnimation(WIN);
      break;
    case PellMessageType::OnLoseGame:
      PlayAnimation(LOSE);
      break;
    default:
      break;
  }
}

int AssistantCharacter::BoostMultiplier() { return level_rules::MoveSpeedMultiplier(); }

void AssistantCharacter::ApplyMoveSpeed() {
  const int m = BoostMultiplier();
  // The result is capped at twice the base: with a base of 4, a multiplier of 3 gives 8, not 12.
  // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
  const float speed = std::clamp(moveSpeedBase * static_cast<float>(m), 0.f, 2.f * std::max(0.f, moveSpeedBase));
  // While a refusal holds the assistant still, the new speed is what it gets back.
  if (heldSpeed_) heldSpeed_ = speed;
  else
    NavSetSpeed(Agent(), speed);
  if (FxBoostSpeed) FxBoostSpeed->SetActive(m > 1);
}

bool AssistantCharacter::IsClerk() const { return gameObject().CompareTag(kClerkTag); }

// ---- the task ring ----

bool AssistantCharacter::CanAddCommand() {
  const int size = static_cast<int>(commands.size());
  if (size == 0) return false;
  return !commands[static_cast<std::size_t>(lastIndex)] && !commands[static_cast<std::size_t>((lastIndex + 1) % size)];
}

void AssistantCharacter::AddCommand(CommandPtr command) {
  const int size = static_cast<int>(commands.size());
  if (size == 0 || !command || commands[static_cast<std::size_t>(lastIndex)]) return;
  commands[static_cast<std::size_t>(lastIndex)] = std::move(command);
  int counter = 0;
  // The running command keeps number 1, so the stored ones count from 2; without a tagged running
  // command they start at 1.
  if (activeCommand && activeCommand->tag) {
    activeCommand->tag->ShowTag(1);
    counter = 1;
  }
  RenumberStoredTags(counter);
  lastIndex = (lastIndex + 1) % size;
}

// Numbers the stored commands from counter + 1, in the order they will be popped, starting at
// firstIndex and wrapping round.
void AssistantCharacter::RenumberStoredTags(int counter) {
  const int size = static_cast<int>(commands.size());
  auto forEachStored = [&](auto&& fn) {
    for (int k = 0; k < size; ++k) {
      const auto& c = commands[static_cast<std::size_t>((firstIndex + k) % size)];
      if (c) fn(*c);
    }
  };
  // All tags are reset before any number is shown, so if two commands share a tag, no reset wipes
  // out a number just given.
  forEachStored([](Command& c) {
    if (c.tag) c.tag->ResetTag();
  });
  forEachStored([&](Command& c) {
    if (c.tag) c.tag->ShowTag(++counter);
  });
}

bool AssistantCharacter::CanPopCommand() {
  return !commands.empty() && commands[static_cast<std::size_t>(firstIndex)] != nullptr;
}

CommandPtr AssistantCharacter::PopCommand() {
  const int size = static_cast<int>(commands.size());
  if (size == 0 || !commands[static_cast<std::size_t>(firstIndex)]) return nullptr;
  if (activeCommand && activeCommand->tag) activeCommand->tag->HideTag();
  // Renumbered while the popped command is still in its slot, so it gets 1 and those behind it 2,
  // 3 and so on.
  RenumberStoredTags(0);
  CommandPtr popped = std::move(commands[static_cast<std::size_t>(firstIndex)]);
  commands[static_cast<std::size_t>(firstIndex)] = nullptr;
  firstIndex = (firstIndex + 1) % size;
  return popped;
}

bool AssistantCharacter::HasAnyCommand() const {
  // A command still in the ring has not started, so it cannot have finished yet.
  if (std::any_of(commands.begin(), commands.end(), [](const CommandPtr& c) { return c != nullptr; })) return true;
  return activeCommand && !activeCommand->IsCompleted();
}

// ---- animation, facing, corners ----

bool AssistantCharacter::IsFacingRight() const {
  return spineTransform && Flipped(spineTransform->transform.rotationY());
}

// A clerk's call that comes during the greeting returns before the turn as well, so neither pose
// nor facing changes. A second greeting within that time is dropped too and does not extend it.
void AssistantCharacter::PlayAnimation(const std::string& animName, bool isFlip) {
  if (IsClerk()) {
    // The greeting plays to its end; only a walk may cut it short.
    if (animName != RUN && Time::time() - greetTimeStamp < greetAnimationLength) return;
    if (animName == kGreet) greetTimeStamp = static_cast<float>(Time::time());
  }
  if (spineTransform) SetWorldRotationY(*spineTransform, isFlip ? 180.f : 0.f);
  SkeletonPlay(characterAnimator.Get(), animName);
}

void AssistantCharacter::PlayAnimation(const std::string& animName) { PlayAnimation(animName, IsFacingRight()); }

void AssistantCharacter::Update() {
  NavMeshAgent* agent = Agent();
  if (!agent || !spineTransform) return;
  const auto corner = NavCorner(agent);
  // Within this distance of a corner the facing is left as it was, whatever the velocity says.
  if (!corner || Vec2::Distance(gameObject().transform.position().XY(), *corner) <= kFacingDistance) return;
  // A horizontal velocity of exactly 0, as when walking straight up or down, also keeps the last
  // facing.
  const float vx = NavVelocity(agent).x;
  if (vx > 0) spineTransform->transform.localRotationY = 180.f;
  else if (vx < 0)
    spineTransform->transform.localRotationY = 0.f;
}

void AssistantCharacter::FixedUpdate() {
  NavMeshAgent* agent = Agent();
  const auto corner = NavCorner(agent);
  if (!corner) return;
  // Being farther away than this arms the snap, and coming closer uses it once: 0.30 arms, 0.20
  // warps, and further steps near the same corner do nothing until the distance grows again.
  if (Vec2::Distance(gameObject().transform.position().XY(), *corner) > kCornerSnapDistance) {
    shouldWarp = true;
  } else if (shouldWarp) {
    // Landing exactly on the corner once keeps the agent from circling around it.
    NavSnapToCorner(agent, *corner);
    shouldWarp = false;
  }
}

// ---- hands ----

bool AssistantCharacter::IsHandFree(int index) const {
  const auto& point = hands[static_cast<std::size_t>(index)];
  if (point) return point->childCount() == 0;
  return !handItems[static_cast<std::size_t>(index)];
}

void AssistantCharacter::RefreshCarryingPose() {
  auto holds = [this](int i) {
    const auto& point = hands[static_cast<std::size_t>(i)];
    return point ? point->childCount() == 1 : static_cast<bool>(handItems[static_cast<std::size_t>(i)]);
  };
  SkeletonSetBool(characterAnimator.Get(), "LeftHand", holds(0));
  SkeletonSetBool(characterAnimator.Get(), "RightHand", holds(1));
}

bool AssistantCharacter::CanHoldItem() const { return IsHandFree(0) || IsHandFree(1); }

void AssistantCharacter::TakeItem(Food* item) {
  if (!item) return;
  // Hand 0, the left one, is filled first.
  const int hand = IsHandFree(0) ? 0 : (IsHandFree(1) ? 1 : -1);
  if (hand < 0) {
    Log::Warning("assistant: both hands are full, item " + std::to_string(item->FoodId()) + " not taken");
    return;
  }
  GameObject& obj = item->gameObject();
  if (GameObject* point = hands[static_cast<std::size_t>(hand)].Get()) {
    obj.SetParent(point);
    obj.transform.localPosition = {};
    obj.transform.localRotationY = 0;
  }
  // Recorded even when there is no hand point, in which case the item stays where it is in the
  // scene.
  handItems[static_cast<std::size_t>(hand)] = item;
  OnTakeFood.Raise();
  RefreshCarryingPose();
}

bool AssistantCharacter::HaveItem(int itemId) const {
  return std::any_of(handItems.begin(), handItems.end(),
                     [itemId](const Ref<Food>& f) { return f && f->FoodId() == itemId; });
}

// Removes only the first match, so of two equal items the second remains in the other hand.
void AssistantCharacter::RemoveItem(int itemId) {
  for (auto& slot : handItems) {
    Food* food = slot.Get();
    if (!food || food->FoodId() != itemId) continue;
    slot = nullptr;
    // Disposed before the pose is refreshed, because the pose may be read from the hand point's
    // children.
    food->DisposeFood();
    RefreshCarryingPose();
    OnRemoveFood.Raise();
    return;
  }
}

void AssistantCharacter::ShowItems() {
  for (auto& f : handItems)
    if (f) f->gameObject().SetActive(true);
}

// Only the visibility changes: the items stay in handItems, so HaveItem still finds them.
void AssistantCharacter::HideItems() {
  for (auto& f : handItems)
    if (f) f->gameObject().SetActive(false);
}

// A throwable item is counted and disposed of. Any other is refused: the assistant stops, plays
// the fail pose with a bubble, and gets its speed and a fitting pose back after kRefusalSeconds.
void AssistantCharacter::ThrowItem(int index) {
  if (index < 0 || index >= static_cast<int>(handItems.size())) return;
  Food* food = handItems[static_cast<std::size_t>(index)].Get();
  if (!food) return;
  if (food->isThrowable) {
    if (auto* session = GameController::TryInstance()) ++session->throwCount;
    handItems[static_cast<std::size_t>(index)] = nullptr;
    food->DisposeFood();
    AudioOut::Play(throwClip);
    OnRemoveFood.Raise();
    RefreshCarryingPose();
    return;
  }

  AudioOut::Play(errorHandClip);
  NavMeshAgent* agent = Agent();
  // Measured before the speed is set to 0, since it later decides whether the run animation
  // resumes.
  const float velocity = NavVelocity(agent).Length();
  // Overlapping refusals keep the speed from before the first one.
  if (!heldSpeed_) heldSpeed_ = NavSpeed(agent);
  NavSetSpeed(agent, 0);
  PlayAnimation(FAIL);
  ThrowBubble(BubbleType::FULLHAND, 0);
  // Only the timer of the latest refusal acts. With refusals at 0 and 0.5 seconds, the first timer
  // finds 1 != 2 at 0.8 and does nothing, and the second restores the speed at 1.3.
  const std::uint64_t refusal = ++refusals_;
  StartRoutine(AfterRealtime(RealSeconds(kRefusalSeconds), [this, refusal, velocity] {
    // Comes before the ended_ check, so the speed is given back even if the game ended during the
    // hold.
    EndRefusal(refusal);
    if (refusal != refusals_ || ended_) return;
    if (velocity > 1) PlayAnimation(RUN);
    else if (!activeCommand || activeCommand->IsCompleted())
      PlayAnimation(IDLE);
    else
      PlayAnimation(dynamic_cast<WorkCommand*>(activeCommand.get()) ? WORK : IDLE);
  }));
}

void AssistantCharacter::EndRefusal(std::uint64_t refusal) {
  if (refusal != refusals_ || !heldSpeed_) return;
  NavSetSpeed(Agent(), *heldSpeed_);
  // Emptying this makes ApplyMoveSpeed write to the agent again and lets the next refusal read a
  // fresh speed.
  heldSpeed_.reset();
}

// ---- bubbles ----

bool AssistantCharacter::LevelForbidsThrowing() const {
  auto* levels = LevelDataController::TryInstance();
  if (!levels || !levels->currentLevel) return false;
  return level_rules::HasCondition(*levels->currentLevel, ConditionKind::NothingThrownAway);
}

// Pictures are drawn centred on their object, so centring one on the holder needs no
// correction for its height.
void AssistantCharacter::ShowBubblePicture(GameObject* picture) {
  if (!picture) return;
  const Vec3 at = bubble ? bubble->transform.position() : gameObject().transform.position();
  picture->transform.SetPosition(at - Vec3(0, 0, kBubbleNearer));
}

void AssistantCharacter::EndBubble(Ref<GameObject> picture) {
  if (GameObject* p = picture.Get()) {
    // A product goes back through its own DisposeFood; the plain pictures were instantiated for
    // this bubble and are destroyed.
    if (auto* product = p->GetComponent<HotelProduct>()) product->DisposeFood();
    else
      Destroy(p);
  }
  if (bubble) bubble->SetActive(false);
}

void AssistantCharacter::ThrowBubble(BubbleType type, int itemId) {
  if (bubble) bubble->SetActive(true);
  AudioOut::Vibrate();
  GameObject* picture = nullptr;
  auto instantiate = [this](std::size_t index) -> GameObject* {
    if (index >= bubbleObject.size() || !bubbleObject[index]) return nullptr;
    return bubbleObject[index]->Instantiate(&gameObject(), Vec3{});
  };
  switch (type) {
    case BubbleType::FULLHAND:
      picture = instantiate(0);
      // The full-hand message is held back in levels where throwing is forbidden. With no current
      // level it is sent.
      if (!LevelForbidsThrowing())
        if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnFullHand));
      break;
    case BubbleType::WORKING:
      picture = instantiate(1);
      break;
    case BubbleType::MISSING:
      // Without a positive id or a product factory there is no picture; the bubble still opens and
      // closes on time.
      if (itemId > 0)
        if (auto* products = ProductFactory::TryInstance())
          if (HotelProduct* product = products->SpawnFoodById(itemId, &gameObject())) picture = &product->gameObject();
      break;
    case BubbleType::NOROOM:
      // Shares the picture of FULLHAND but sends no message.
      picture = instantiate(0);
      break;
  }
  ShowBubblePicture(picture);
  // Held as a Ref, so a picture destroyed before the timer fires reads as null and EndBubble skips
  // it.
  Ref<GameObject> shown = picture;
  StartRoutine(AfterRealtime(RealSeconds(kBubbleSeconds), [this, shown] { EndBubble(shown); }));
}

}  // namespace hotel
