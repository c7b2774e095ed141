#include "machines/Taxi.h"

#include <algorithm>
#include <vector>

#include "gameplay/CustomerController.h"
#include "machines/TaxiMachine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"

namespace hotel {
namespace {

constexpr double kBoardingSeconds = 1.0;  // game time at the stop
constexpr float kMaxStep = 1.0f;          // units per frame
constexpr Vec3 kStopInFront{0, 0, -0.01f};

}  // namespace

void Taxi::OnEnable() {
  std::vector<TaxiMachine*> stands;
  if (Scene* scene = gameObject().scene()) scene->FindComponents(stands);
  taxiMachine = stands.empty() ? nullptr : stands.front();
  // The stand sets the trip right after making the taxi; the trip starts a frame later.
  StartRoutine(Trip());
}

void Taxi::Play(const char* state) {
  if (Animator* a = animator.Get()) a->Play(state);
}

Routine Taxi::Trip() {
  co_await NextFrame();
  Play("Work");
  if (GameObject* stop = target.Get()) co_await SetDestination(stop->transform.position() + kStopInFront);
  Play("Completed");
  // Lets the guest's wait for its ride end: it is removed as it reaches the stop.
  if (CustomerController* guest = currentCustomer.Get()) guest->conditionWait = true;
  co_await WaitSeconds(GameSeconds(kBoardingSeconds));
  Play("Work");
  if (GameObject* away = disposePoint.Get()) co_await SetDestination(away->transform.position());
  Destroy(&gameObject());
}

Routine Taxi::SetDestination(Vec3 destination) {
  if (speed <= 0) {
    Log::Warning("taxi '" + gameObject().name + "' has no speed; it jumps to where it drives");
    transform().SetPosition(destination);
    co_return;
  }
  for (;;) {
    const Vec3 at = transform().position();
    const Vec3 way = destination - at;
    const float distance = way.Length();
    if (distance < kArrived) break;
    // Never past the destination, so that a fast taxi cannot swing around it.
    const float step = std::min({kMaxStep, std::max(0.0f, speed * Time::deltaTime()), distance});
    transform().SetPosition(at + way * (step / distance));
    co_await NextFrame();
  }
  transform().SetPosition(destination);
}

}  // namespace hotel
