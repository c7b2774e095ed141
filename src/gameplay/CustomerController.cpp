/*
 * Runs a guest: the ring holding its script, its patience while it waits, and the effects it
 * shows. The base class loop pops commands; a wait command calls DoWait, which starts
 * PatienceRoutine, and is held until IsWaitDone sees timeEslapse reach the total of waitTimes. A
 * wait ends in that routine when patience runs out, or in StopWaiting when the guest is served.
 * Both run the onWaitTimeOut callbacks, pause, set waitTimes to zero to release the command, and
 * then run onCompletedAnimTimeOut. The end of the level cuts this short and queues the way out.
 */
#include "gameplay/CustomerController.h"

#include "data/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/PassHelper.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/ProductFactory.h"
#include "gameplay/RoundClockController.h"
#include "gameplay/TimedDestroy.h"
#include "machines/MachineBase.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ease.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tween.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hotel {
namespace {

// A green phase this long means the wait has no patience at all: it lasts until served.
constexpr float kEndlessWait = std::numeric_limits<float>::max() / 2;
constexpr float kFacingCornerDistance = 0.2f;
constexpr double kMadSeconds = 1.5;        // game time between a time-out and walking on
constexpr double kRestDelaySeconds = 0.1;  // real time
// Depth of a flying icon: in front of everything in the hotel.
constexpr float kFlightDepth = -5.0f;

// A flight's goal's outermost canvas, looked for through every parent once a flight
// (and again should it go) rather than every frame.
class GoalCanvas {
 public:
  const Canvas* Of(const GameObject& goal) {
    // some_ tells a goal that has no canvas from one whose canvas has gone. The first is
    // remembered and not searched for again, the second starts a new search.
    if (goal_.Get() != &goal || (some_ && !canvas_)) {
      const Canvas* c = RectTransform::OutermostCanvas(goal);
      goal_ = const_cast<GameObject*>(&goal);
      canvas_ = const_cast<Canvas*>(c);
      some_ = c != nullptr;
    }
    return canvas_.Get();
  }

 private:
  Ref<GameObject> goal_;
  Ref<Canvas> canvas_;
  bool some_ = false;
};

// Where a flight ends: a HUD element is met at the world point under it on screen,
// a scene object at its own position.
Vec3 FlightGoal(const GameObject& goal, GoalCanvas& canvas) {
  const Camera* camera = Camera::main();
  if (camera && goal.GetComponent<RectTransform>()) {
    // The middle of the element is used: x 100 with width 40 gives 120 on screen. It is worked out
    // anew each frame, so the flight follows a camera or an element that moves.
    const Rect r = RectTransform::ScreenRectOf(goal, canvas.Of(goal));
    const Vec2 w = camera->ScreenToWorld({r.x + r.width / 2, r.y + r.height / 2});
    return {w.x, w.y, kFlightDepth};
  }
  return goal.transform.position();
}

// Flies an objective icon from a guest to the HUD's objective display: x accelerates,
// y runs linearly, both arriving after `duration`.
class TargetFlight : public Component {
 public:
  Vec3 origin;
  Ref<GameObject> target;
  Ref<Template> hitBurst;
  AudioClip landClip;  // heard as the icon reaches the counter
  float duration = 0.5f;
  float elapsed = 0;

  void Update() override {
    GameObject* goal = target.Get();
    // With the goal gone there is nowhere to land, so the icon goes without a burst or a sound.
    if (!goal) {
      Destroy(&gameObject());
      return;
    }
    elapsed += Time::deltaTime();
    const Vec3 to = FlightGoal(*goal, goalCanvas_);
    const Vec3 d = to - origin;
    // Capped at the duration, so a long last frame puts the icon exactly on the goal and not past
    // it.
    const float t = std::min(elapsed, duration);
    // Solves d = a * T * T / 2 for a. With d.x = 4 and a duration of 0.5, a is 32: after 0.25
    // seconds x has moved 1 of 4 while y is half way, and at 0.5 seconds x has moved all 4.
    const float a = 2 * d.x / (duration * duration);
    gameObject().transform.SetPosition({origin.x + 0.5f * a * t * t, origin.y + (d.y / duration) * t, to.z});
    if (elapsed < duration) return;
    Destroy(&gameObject());
    // The burst has no parent, so it outlives the icon destroyed above and lasts its own second.
    if (Template* burst = hitBurst.Get()) {
      TimedDestroy::Attach(burst->Instantiate(nullptr, to), 1.0f);
    }
    if (auto* animator = goal->GetComponent<Animator>()) animator->Play("Shake");
    AudioOut::Play(landClip);
  }

 private:
  GoalCanvas goalCanvas_;
};

// Out of patience before its room or in the check-out line, a guest walks out of the
// hotel; in any other phase it is a guest left unserved.
bool CountsAsWalkOut(CustomerState s) {
  return s == CustomerState::Start || s == CustomerState::PreCheckIn || s == CustomerState::PreCheckOut;
}

}  // namespace

// ---- the guest ring ----

bool CustomerController::CanAddCommand() { return !commands.empty() && !commands[static_cast<std::size_t>(lastIndex)]; }

// An empty slot marks free space, so no count is kept: equal indices mean an empty or a full ring,
// and the slot tells which. In a ring of 4, the fourth add wraps lastIndex to 0, and a fifth finds
// slot 0 taken. The caller is not told of a drop, so ask CanAddCommand first. The command must not
// be null, as an empty slot stops the popping.
void CustomerController::AddCommand(CommandPtr command) {
  if (commands.empty() || commands[static_cast<std::size_t>(lastIndex)]) return;  // dropped: the ring is full
  commands[static_cast<std::size_t>(lastIndex)] = std::move(command);
  lastIndex = (lastIndex + 1) % static_cast<int>(commands.size());
}

bool CustomerController::CanPopCommand() {
  return !commands.empty() && commands[static_cast<std::size_t>(firstIndex)] != nullptr;
}

// The slot is freed before the command runs, so a command that adds another while it executes
// finds this room available.
CommandPtr CustomerController::PopCommand() {
  if (!CanPopCommand()) return nullptr;
  CommandPtr command = std::move(commands[static_cast<std::size_t>(firstIndex)]);
  commands[static_cast<std::size_t>(firstIndex)] = nullptr;
  firstIndex = (firstIndex + 1) % static_cast<int>(commands.size());
  return command;
}

// Only waiting commands go. The active one keeps running until it completes or the caller clears
// activeCommand, a difference StopWaiting relies on.
void CustomerController::ClearCommands() {
  firstIndex = 0;
  lastIndex = 0;
  for (auto& c : commands) c = nullptr;
}

// isFlip has no effect for guests: their facing is set by FaceX and by Update.
void CustomerController::PlayAnimation(const std::string& animName, bool isFlip) {
  if (SkeletonAnimation* skeleton = characterAnimator.Get()) skeleton->Play(animName);
}

Transform* CustomerController::SpineTransform() const {
  SkeletonAnimation* skeleton = characterAnimator.Get();
  return skeleton ? &skeleton->transform() : nullptr;
}

// ---- life cycle ----

void CustomerController::OnEnable() {
  // Each enabling starts the guest's stay over, so marks left by an earlier one, such as a lost
  // isHappy, do not carry on.
  state = CustomerState::Start;
  conditionWait = false;
  isHappy = true;
  isLike = true;
  firstIndex = 0;
  lastIndex = 0;
  roomCheckoutReward = 0;
  preCheckInCompleted = 0;
  // A guest's ring is commandLength long; its ratio is not used.
  if (commandLength < 1 || commandLength > kMaxCommandRing) {
    const int size = commandLength < 1 ? 1 : kMaxCommandRing;
    Log::Warning("guest '" + gameObject().name + "' has a command ring of " + std::to_string(commandLength) +
                 "; using " + std::to_string(size));
    commandLength = size;
  }
  commands.assign(static_cast<std::size_t>(commandLength), nullptr);
  activeCommand = nullptr;
  navAgent = Agent();
  ChangeClockType(false);
  if (GameObject* text = coinTextObj.Get())
    if (GameObject* popup = text->parent()) popup->SetActive(false);
  RefreshCoinLook();
  // Started after the ring has been sized and emptied, because the loop reads it.
  StartPlayerLoop();
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(PellMessageType::OnGameEnd, this);
    bus->AddSubcriber(PellMessageType::OnGamePlay, this);
  }
}

void CustomerController::Start() {
  if (GameObject* status = happyStatus.Get()) status->SetActive(false);
  // Kept in step with the object hidden above: UpdateHappyStatus trusts this flag and would
  // otherwise skip showing or hiding the mark.
  happyShown_ = false;
}

// Takes back what OnEnable set up. Without the removals, the bus would keep a subscriber that is
// disabled or gone.
void CustomerController::OnDisable() {
  if (auto* factory = CustomerFactory::TryInstance()) factory->DisposeCustomer(this);
  StopPlayerLoop();
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(PellMessageType::OnGameEnd, this);
    bus->RemoveSubcriber(PellMessageType::OnGamePlay, this);
  }
}

// Called on enabling and again when play starts, so a multiplier that changes in between still
// shows.
void CustomerController::RefreshCoinLook() {
  const bool boosted = level_rules::CoinMultiplier() > 1;
  if (GameObject* mark = coinBoost.Get()) mark->SetActive(boosted);
  if (GameObject* text = coinTextObj.Get())
    if (auto* label = text->GetComponent<Text>()) label->material = boosted ? coinTextMatBoost : coinTextMatNormal;
}

void CustomerController::Handle(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnGamePlay:
      RefreshCoinLook();
      break;
    case PellMessageType::OnGameEnd: {
      // The ring is emptied first to make room for the way out, and clearing activeCommand lets
      // the loop start it without waiting for the old step.
      ClearCommands();
      activeCommand = nullptr;
      // The level is decided: a patience clock running on would count a walk-out after it.
      if (waitRoutine_.Valid()) StopRoutine(waitRoutine_);
      waitRoutine_ = {};
      isWaiting_ = false;
      HideClockInUse();
      // A zero total makes IsWaitDone true, so Update turns the guest along its path again.
      waitTimes = {0, 0, 0};
      // A guest may have had its agent and colliders switched off, and it needs the agent to walk
      // out.
      SetCustomerActive(true);
      if (auto* factory = CustomerFactory::TryInstance()) AddCommand(factory->GetMoveOutCommand());
      // Added after the walk so that the guest leaves first. Without a factory there is no walk,
      // and the guest is removed straight away.
      AddCommand(MakeCommand<DisposeCommand>());
      break;
    }
    default:
      break;
  }
}

void CustomerController::Update() {
  if (!IsWaitDone()) return;  // a waiting guest keeps facing its target
  NavMeshAgent* agent = navAgent.Get();
  Transform* spine = SpineTransform();
  if (!agent || !spine) return;
  const Vec3 corner = AgentNextCorner(agent);
  // Close to a corner the facing is kept, so the turn there does not flip the guest back and
  // forth.
  if (Vec2::Distance(transform().position().XY(), corner.XY()) <= kFacingCornerDistance) return;
  const float vx = AgentVelocity(agent).x;
  // 180 degrees faces right and 0 left. With no sideways speed, the last facing stays.
  if (vx > 0) spine->localRotationY = 180;
  else if (vx < 0)
    spine->localRotationY = 0;
}

// Reports a guest that enters the area matching its state. One whose wait is running reports at
// any place in the line; one without a running wait only when it is at index 0. The message
// carries the guest's position.
void CustomerController::OnTriggerEnter2D(Collider2D& other) {
  GameObject& area = other.gameObject();
  const bool atCheckIn = area.CompareTag(CHECKIN_TAG) && state == CustomerState::PreCheckIn;
  const bool atCheckOut = area.CompareTag(CHECKOUT_TAG) && state == CustomerState::PreCheckOut;
  if (!atCheckIn && !atCheckOut) return;
  auto* factory = CustomerFactory::TryInstance();
  const bool first = factory && factory->GetQueueIndex(this) == 0;
  if (IsWaitDone() && !first) return;
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(PellMessageType::OnCustomerBecameFirst, {std::any(transform().position())}));
}

// ---- waiting ----

bool CustomerController::IsWaitDone() const { return timeEslapse >= PatienceClock{waitTimes}.Total(); }

void CustomerController::FaceX(float towardsX) {
  if (Transform* spine = SpineTransform()) spine->localRotationY = transform().position().x < towardsX ? 180 : 0;
}

void CustomerController::DoWait(std::array<float, 3> times) {
  waitTimes = times;
  // waitTimes was replaced just above, so the bonus is added to fresh values and does not build up
  // over waits: a green phase of 10 with a bonus of 3 lasts 13.
  if (const HelperData* helper = level_rules::CurrentHelper()) waitTimes[0] += helper->greenTimePlus;
  FaceX(target.x);
  UpdateHappyStatus(isHappy);
  // No routine is started, so no time is counted. The wait command holds until waitTimes is set to
  // zero, as StopWaiting does.
  if (waitTimes[0] > kEndlessWait) {
    if (RoundClockController* sub = subClock.Get()) sub->SetFillAmount(0.0f, 1);
    PlayClip(bubbleUpClip);
    return;
  }
  // A new wait replaces one still running, so no wait is counted twice.
  if (waitRoutine_.Valid()) StopRoutine(waitRoutine_);
  waitRoutine_ = StartRoutine(PatienceRoutine());
}

Routine CustomerController::PatienceRoutine() {
  if (auto* factory = CustomerFactory::TryInstance()) factory->AddCustomerToWaiting(this);
  timeEslapse = 0;
  isWaiting_ = true;
  PlayClip(bubbleUpClip);
  patienceMood_ = {};
  isLike = true;
  patienceEndless_ = false;
  // Looked up once for each wait, so the per-frame step does not have to ask the level rules.
  if (const LevelData* level = CustomerFactory::CurrentLevel())
    patienceEndless_ = level_rules::GuestsNeverLeave(*level);
  co_await NextFrame();
  // Every frame from this one on, until patience runs out.
  co_await WaitUntilTest(&PatienceStep, this);

  // Out of patience.
  PlayClip(bubbleDownClip);
  if (auto* session = GameController::TryInstance()) {
    // Decided before the callbacks below run, as they may move the guest to another state.
    if (CountsAsWalkOut(state)) {
      session->guestOut += 1;
      PlayClip(walkOutClip);
    } else {
      session->noServeCount += 1;
    }
  }
  // isHappy does not recover within a stay: one wait that reached yellow costs it, and later waits
  // that end in green do not bring it back.
  isHappy = isHappy && isLike;
  UpdateHappyStatus(false);
  HideClockInUse();
  ReturnSign();
  RunOnWaitTimeOut();
  PlayAnimation(MAD, false);
  // With the time back at 0 and waitTimes still set, IsWaitDone is false. The wait command
  // therefore holds the guest in place for the 1.5 seconds of the mad animation.
  timeEslapse = 0;
  isWaiting_ = false;
  co_await WaitSeconds(GameSeconds(kMadSeconds));
  // Releases the wait command: 0 elapsed is no longer below the total of 0.
  waitTimes = {0, 0, 0};
  RunOnCompletedAnimTimeOut();
  ChangeClockType(false);
  isLike = true;
}

// One frame of a wait: the time passes and the clock shows it; true once patience is out.
// Run by the frame walk in the patience routine's place, as a step of the routine.
bool CustomerController::PatienceStep(void* self) {
  auto& c = *static_cast<CustomerController*>(self);
  const PatienceClock wait{c.waitTimes};
  c.timeEslapse += Time::deltaTime();
  // When guests do not leave, the time is held one second short of the total. With phases of 5, 3
  // and 2, it stops at 9 in red and does not reach 10, so the routine stays in this wait until it
  // is stopped.
  const float ceiling = c.patienceEndless_ ? wait.Total() - 1 : std::numeric_limits<float>::infinity();
  c.ShowPatience(wait, c.timeEslapse, c.clock.Get(), c.patienceMood_, ceiling);
  return wait.RunOut(c.timeEslapse);
}

void CustomerController::ShowPatience(const PatienceClock& wait, float& elapsed, RoundClockController* face,
                                      PatienceMood& mood, float redCeiling) {
  using Phase = PatienceClock::Phase;
  const Phase phase = wait.PhaseAt(elapsed);
  // Reaching yellow is enough to lose the like; only a guest served in green still gives one.
  if (phase == Phase::Yellow || phase == Phase::Red) isLike = false;
  if (phase == Phase::Red) {
    // The mood remembers that red has begun, so the bored animation and the angry sound play once
    // in a wait and not every frame.
    if (!mood.angry) {
      mood.angry = true;
      PlayAnimation(BORED, false);
      PlayClip(customerAngry);
    }
    // elapsed is a reference to the caller's time, so the cap is kept for the next frame. It comes
    // before the fill is worked out, so the face shows the held time.
    elapsed = std::min(elapsed, redCeiling);
  }
  if (phase != Phase::Over && face) face->SetFillAmount(wait.Fill(phase, elapsed), PatienceClock::Face(phase));
  // Only a change is passed on, which spares a call each frame.
  if (isLike != mood.lastLike) {
    mood.lastLike = isLike;
    UpdateHappyStatus(isHappy && isLike);
  }
}

void CustomerController::StopWaiting(int delayMs) {
  // Stopped before anything is counted, so a guest served at the last moment is not also counted
  // as lost.
  if (waitRoutine_.Valid()) StopRoutine(waitRoutine_);
  waitRoutine_ = {};
  isWaiting_ = false;
  PlayClip(customerHappy);

  isHappy = isHappy && isLike;
  UpdateHappyStatus(false);
  GameController* session = GameController::TryInstance();
  // Rewards add up. A guest served in green at check-out, with no earlier slow wait and a reward
  // of 20, gives 1 like, 1 happy and 20 coins. If this wait had reached yellow, only the 20 coins
  // would remain.
  if (isLike) {
    SpawnThankEffect();
    if (session) session->likeGain += 1;
    SpawnTargetProp(1);
  }
  if (state == CustomerState::PreCheckOut) {
    if (isHappy) {
      if (session) session->happyGain += 1;
      SpawnHappyEffect();
    }
    if (session) session->coinGain += roomCheckoutReward;
    SpawnCoinEffect(roomCheckoutReward);
  }

  // The wait command stays active (its phases are not zero) until the delay is over,
  // so whatever the server of the guest adds meanwhile starts after it.
  ClearCommands();
  PlayClip(successOrderClip);
  HideClockInUse();
  ReturnSign();
  // A callback may destroy the guest, so nothing of it is touched afterwards unless this reference
  // still holds.
  Ref<CustomerController> self(this);
  RunOnWaitTimeOut();
  if (!self) return;
  timeEslapse = 0;

  auto finish = [self] {
    CustomerController* c = self.Get();
    if (!c) return;
    // Drops the held wait command, so the loop takes up whatever was added during the delay.
    c->activeCommand = nullptr;
    c->waitTimes = {0, 0, 0};
    c->RunOnCompletedAnimTimeOut();
    if (!self) return;
    c->ChangeClockType(false);
    c->isLike = true;
  };
  // A disabled guest cannot count on a routine to carry the delay, so the ending runs at once.
  if (!isActiveAndEnabled()) return finish();
  // Milliseconds of real time, whatever the game speed: 300 gives 0.3 seconds, and a negative
  // delay counts as none.
  StartRoutine(AfterRealtime(RealSeconds(std::max(0, delayMs) / 1000.0), finish));
}

void CustomerController::RunOnWaitTimeOut() {
  // The list is taken out before it is run, so each callback runs once, and one added by a
  // callback waits for the next ending instead of changing the list being walked.
  auto callbacks = std::move(onWaitTimeOut);
  onWaitTimeOut.clear();
  for (auto& cb : callbacks)
    if (cb) cb(this);
}

void CustomerController::RunOnCompletedAnimTimeOut() {
  auto callbacks = std::move(onCompletedAnimTimeOut);
  onCompletedAnimTimeOut.clear();
  for (auto& cb : callbacks)
    if (cb) cb(this);
}

void CustomerController::ChangeClockType(bool isFront) {
  RoundClockController* inUse = clock.Get();
  // Only the back clock is hidden when it is left; a front clock in use stays as it is.
  if (inUse && inUse == clockBack.Get()) inUse->HideClock();
  clock = isFront ? clockFront : clockBack;
}

void CustomerController::HideClockInUse() {
  if (RoundClockController* c = clock.Get()) c->HideClock();
}

void CustomerController::ReturnSign() {
  if (HotelProduct* sign = activeProp.Get()) sign->DisposeFood();
  // Cleared so that SpawnProductById can show the next sign: it does nothing while one is still
  // held.
  activeProp = nullptr;
}

void CustomerController::PlayClip(const AudioClip& clip) { AudioOut::Play(clip); }

// ---- what the guest shows ----

void CustomerController::SpawnProductById(int productId) {
  if (activeProp) return;
  auto* products = ProductFactory::Instance();
  if (!products) return;
  HotelProduct* sign = products->SpawnFoodById(productId, &gameObject());
  if (!sign) return;
  activeProp = sign;
  // Centred on the clock in use, just in front of it.
  const RoundClockController* inUse = clock.Get();
  const Vec3 at = inUse ? inUse->transform().position() : transform().position();
  sign->transform().SetPosition({at.x, at.y, at.z - 0.01f});
}

// Agent and colliders are switched together, so a guest set inactive neither walks nor sets off
// trigger areas.
void CustomerController::SetCustomerActive(bool active) {
  if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(active);
  for (auto* collider : gameObject().GetComponents<Collider2D>()) collider->SetEnabled(active);
}

void CustomerController::GoInside(bool isInside, bool hasRestAnim) {
  SkeletonAnimation* skeleton = characterAnimator.Get();
  // Without a rest animation, the guest's figure is hidden while it is inside. With one, it stays
  // visible and changes its animation instead.
  if (!hasRestAnim) {
    if (skeleton) skeleton->gameObject().SetActive(!isInside);
    return;
  }
  if (!isInside) {
    PlayAnimation(IDLE, false);
    return;
  }
  // The guest may be gone when the delay ends, so the callback holds a reference that can be
  // tested and not the bare pointer.
  Ref<CustomerController> self(this);
  StartRoutine(AfterRealtime(RealSeconds(kRestDelaySeconds), [self] {
    if (CustomerController* c = self.Get()) c->PlayAnimation("Rest", false);
  }));
}

void CustomerController::SpawnBurst(Template* burst, Vec3 position, float seconds) {
  if (!burst) return;
  TimedDestroy::Attach(burst->Instantiate(nullptr, position), seconds);
}

void CustomerController::SpawnCoinEffect(int amount) {
  const Vec3 at = transform().position();
  SpawnBurst(coinBurst.Get(), at, 2.0f);
  if (GameObject* text = coinTextObj.Get()) {
    if (auto* label = text->GetComponent<Text>()) label->text = std::to_string(amount);
    if (auto* sprite = text->GetComponent<SpriteRenderer>()) sprite->label = CoinPopupText(amount);
    if (GameObject* popup = text->parent()) {
      // Rises by one unit over a second, and is gone half way up.
      Tween::KillAll(popup);
      // Starts one unit above the guest and heads for two. The hiding comes at 0.5 seconds, when
      // it is at 1.5.
      const Vec3 from = at + Vec3(0.5f, 1.0f, -0.1f);
      popup->transform.SetPosition(from);
      popup->SetActive(true);
      Tween::MoveTo(popup, from + Vec3(0, 1, 0), 1.0f).SetEase(Ease::Linear);
      Ref<GameObject> shown(popup);
      Tween::DelayedCall(popup, 0.5f, [shown] {
        if (GameObject* p = shown.Get()) p->SetActive(false);
      });
    }
  }
  SpawnTargetProp(0);
}

std::string CustomerController::CoinPopupText(int amount) {
  // Only gains get a sign: 20 gives "+20", 0 gives "0" and -5 gives "-5".
  return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount);
}

void CustomerController::SpawnLikeEffect() {
  SpawnBurst(likeBurst.Get(), transform().position(), 2.0f);
  SpawnTargetProp(1);
}

void CustomerController::SpawnHappyEffect() {
  SpawnBurst(happyBurst.Get(), transform().position(), 2.0f);
  SpawnTargetProp(2);
}

void CustomerController::SpawnThankEffect() { SpawnBurst(thankBurst.Get(), transform().position(), 2.0f); }

void CustomerController::SpawnTargetProp(int index) {
  const LevelData* level = CustomerFactory::CurrentLevel();
  // The index serves both as the objective's id and as the place in targetProps, so the order of
  // that list has to match the ids. An icon flies only when the level asks for that objective.
  if (!level || level->objectiveId != index) return;
  if (index < 0 || static_cast<std::size_t>(index) >= targetProps.size()) return;
  Template* icon = targetProps[static_cast<std::size_t>(index)].Get();
  auto* factory = CustomerFactory::TryInstance();
  GameObject* goal = factory ? factory->objectiveIcon.Get() : nullptr;
  if (!icon || !goal) return;
  const Vec3 origin = transform().position() + Vec3(0.5f, 2.25f, 0);
  GameObject* flying = icon->Instantiate(nullptr, origin);
  if (!flying) return;
  // The flight belongs to the icon, so a guest that leaves meanwhile does not strand it.
  auto* flight = flying->AddComponent<TargetFlight>();
  flight->origin = origin;
  flight->target = goal;
  flight->hitBurst = hitBurst;
  // Coins land with a coin's ring; guests served, pleased or checked in with a like.
  flight->landClip = index == 0 ? coinLandClip : likeLandClip;
}

void CustomerController::UpdateHappyStatus(bool status) {
  GameObject* indicator = happyStatus.Get();
  if (!indicator) return;
  const LevelData* level = CustomerFactory::CurrentLevel();
  const bool happyObjective = level && level_rules::IsObjective(*level, ObjectiveKind::HappyGuests);
  if (status && happyObjective) {
    // Showing it again while it is shown would restart the pop, so repeated calls do nothing.
    if (happyShown_) return;
    happyShown_ = true;
    // A hiding still under way would end by switching the mark off, so it is stopped before the
    // mark is shown again.
    Tween::KillAll(indicator);
    indicator->SetActive(true);
    // The steps start at 0, 0.15 and 0.3 seconds: the mark swells to 1.25, dips towards 0.93 and
    // settles at 1 after 0.45 seconds.
    Tween::ScaleTo(indicator, {1.25f, 1.25f, 1.25f}, 0.15f).SetEase(Ease::OutQuad);
    Tween::ScaleTo(indicator, {0.93f, 0.93f, 0.93f}, 0.2f).SetDelay(0.15f).SetEase(Ease::InOutQuad);
    Tween::ScaleTo(indicator, {1, 1, 1}, 0.15f).SetDelay(0.3f).SetEase(Ease::InQuad);
    return;
  }
  if (!happyShown_) return;
  happyShown_ = false;
  Tween::KillAll(indicator);
  Ref<GameObject> shown(indicator);
  Tween::ScaleTo(indicator, {1.15f, 1.15f, 1.15f}, 0.1f).SetEase(Ease::OutQuad);
  // The mark is switched off only once it has shrunk to nothing, 0.25 seconds after the call, so
  // it does not vanish at full size.
  Tween::ScaleTo(indicator, {0, 0, 0}, 0.15f).SetDelay(0.1f).SetEase(Ease::InQuad).OnComplete([shown] {
    if (GameObject* i = shown.Get()) i->SetActive(false);
  });
}

void CustomerController::InitSubClock(Template* clockTemplate) {
  if (!clockTemplate) return;
  const RoundClockController* inUse = clock.Get();
  const Vec3 at = inUse ? inUse->transform().position() : transform().position();
  GameObject* made = clockTemplate->Instantiate(&gameObject(), at);
  if (!made) return;
  made->transform.SetPosition(at);
  subClock = made->GetComponentInChildren<RoundClockController>(true);
}

// The caller drives the time through step. With a maximum of 3 and a step of 1, calls show 0, 1/3
// and 2/3, and the third also reaches 3 and hides the clock. A maximum of 0 hides it at once.
// subTimeElapse is not reset here, so a second run needs it set back first.
void CustomerController::FillSubClock(float maxAmount, float step) {
  RoundClockController* sub = subClock.Get();
  if (subTimeElapse < maxAmount) {
    if (sub) sub->SetFillAmount(maxAmount > 0 ? Clamp01(subTimeElapse / maxAmount) : 1.0f, 1);
    subTimeElapse += step;
  }
  if (subTimeElapse >= maxAmount && sub && sub->IsActive()) sub->HideClock();
}

void CustomerController::TintColor(std::array<float, 4> color, float alphaMask) {
  tintColor = color;
  tintAlphaMask = alphaMask;
}

}  // namespace hotel
