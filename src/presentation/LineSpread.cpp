/*
 * Shifts the drawn children of queued guests so that neighbours stand a set gap apart, leaving the
 * guests' own transforms alone. Each LateUpdate clears the wanted offsets, lets Want fill them in
 * again for the factory's two lines and every machine found at Start, then eases the applied
 * offsets towards them. A guest who has left a line therefore keeps a zero target and slides back
 * before its entry is dropped.
 */
#include "presentation/LineSpread.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/QueueMachine.h"
#include "platform/Engine.h"
#include "platform/FindFromHint.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace hotel {

Vec3 LineSpread::DrawOffset(Vec3 step, int rank, float gap) {
  const float length = std::hypot(step.x, step.y);
  // The negated comparison also turns away a NaN length, and a near-zero step never reaches the
  // division below.
  if (rank <= 0 || !(length > 1e-4f) || !(gap > length)) return {};
  // With step 0.5, gap 1.15 and rank 2, extra is 0.65 * 2 / 0.5 = 2.6 and the offset 1.3; added to
  // the place at 1.0 that gives 2.3, twice the gap.
  const float extra = (gap - length) * static_cast<float>(rank) / length;
  return {step.x * extra, step.y * extra, 0};
}

std::vector<Vec3> LineSpread::DrawnPlaces(Vec3 head, Vec3 step, int count, float gap) {
  std::vector<Vec3> places;
  for (int i = 0; i < count; ++i) places.push_back(head + step * static_cast<float>(i) + DrawOffset(step, i, gap));
  return places;
}

void LineSpread::Start() {
  std::vector<QueueMachine*> found;
  if (Scene* scene = gameObject().scene()) scene->FindComponents(found, true);
  for (QueueMachine* m : found) machines_.emplace_back(m);
  // Guests join lines all level long; their entries are reused, not grown, in play.
  drawn_.reserve(64);
}

LineSpread::Drawn& LineSpread::Entry(CustomerController& guest) {
  // A guest has one entry at most, and the lines are walked in the same order every frame.
  if (Drawn* d = FindFromHint(drawn_, hint_, [&guest](const Drawn& e) { return e.guest.Get() == &guest; })) return *d;
  // Slots of destroyed guests are taken over before the vector grows. A push_back may move the
  // entries, so the returned reference must not be kept across another call.
  for (Drawn& d : drawn_) {
    if (d.guest) continue;
    d = {Ref<CustomerController>(&guest), {}, {}};
    return d;
  }
  drawn_.push_back({Ref<CustomerController>(&guest), {}, {}});
  return drawn_.back();
}

void LineSpread::Want(const std::vector<Ref<CustomerController>>& line, Vec3 step) {
  const CustomerController* front = nullptr;
  for (const auto& g : line)
    if ((front = g.Get())) break;
  if (!front) return;
  const Vec3 head = front->transform().position();
  // Two-sided lines stand on both sides of the head: count the ranks per side.
  int ahead = 0, behind = 0;
  for (const auto& g : line) {
    CustomerController* guest = g.Get();
    if (!guest || guest == front) continue;
    const Vec3 d = guest->transform().position() - head;
    const bool along = d.x * step.x + d.y * step.y >= 0;
    const int rank = along ? ++ahead : ++behind;
    Entry(*guest).wanted = DrawOffset(along ? step : step * -1.0f, rank, guestGap);
  }
}

void LineSpread::LateUpdate() {
  for (Drawn& d : drawn_) d.wanted = {};
  if (CustomerFactory* factory = CustomerFactory::TryInstance()) {
    const float s = CustomerFactory::LINE_SPACING;
    Want(factory->queueCustomers, {-s, 0, 0});
    Want(factory->queueOutCustomers, {s, 0, 0});
  }
  for (const Ref<QueueMachine>& m : machines_)
    if (QueueMachine* machine = m.Get()) Want(machine->queueCustomers, machine->offSet);

  const float k = std::clamp(followRate * Time::deltaTime(), 0.f, 1.f);
  for (Drawn& d : drawn_) {
    CustomerController* guest = d.guest.Get();
    if (!guest) continue;
    Vec3 next = d.applied + (d.wanted - d.applied) * k;
    // Easing alone only nears its target; the snap makes the offsets exactly equal, which the zero
    // test in the cleanup below relies on.
    if (std::hypot(next.x - d.wanted.x, next.y - d.wanted.y) < 0.005f) next = d.wanted;
    const Vec3 move = next - d.applied;
    if (move.x == 0 && move.y == 0) continue;
    for (const auto& child : guest->gameObject().children())
      child->transform.localPosition = child->transform.localPosition + move;
    d.applied = next;
  }
  std::erase_if(drawn_, [](const Drawn& d) {
    return !d.guest || (d.applied.x == 0 && d.applied.y == 0 && d.wanted.x == 0 && d.wanted.y == 0);
  });
}

}  // namespace hotel
