#include "gameplay/GuestLine.h"

#include <algorithm>

#include "gameplay/CharacterBase.h"
#include "gameplay/CustomerController.h"
#include "platform/Engine.h"
#include "platform/FindFromHint.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel {

bool ListHolds(const GuestList& list, const CustomerController* guest) {
  return guest &&
         std::any_of(list.begin(), list.end(), [guest](const Ref<CustomerController>& g) { return g.Get() == guest; });
}

bool RemoveFromList(GuestList& list, const CustomerController* guest) {
  auto it =
      std::find_if(list.begin(), list.end(), [guest](const Ref<CustomerController>& g) { return g.Get() == guest; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void DropGone(GuestList& list) {
  std::erase_if(list, [](const Ref<CustomerController>& g) { return !g; });
}

GuestLine::Sent* GuestLine::SentEntry(const CustomerController* guest) {
  // A guest has one entry at most, and a line is sent in the same order every frame.
  if (Sent* s = FindFromHint(sent_, hint_, [guest](const Sent& e) { return e.guest.Get() == guest; })) return s;
  // A newcomer: the first entry of a guest that left the line, or is gone, is given up to
  // it. Searched only on a miss, as each test scans the line (every frame, for every
  // guest of a long line, it was the frame's main cost).
  Sent* free = nullptr;
  for (Sent& s : sent_) {
    const CustomerController* g = s.guest.Get();
    if (!g || !Contains(g)) {
      free = &s;
      break;
    }
  }
  if (!free) free = &sent_.emplace_back();
  free->guest = const_cast<CustomerController*>(guest);
  free->meshVersion = 0;
  free->missed = false;
  return free;
}

void GuestLine::SendTo(CustomerController* guest, Vec3 place, float radius) {
  if (!guest || !Engine::HasCurrent()) return;
  NavMeshAgent* agent = guest->navAgent.Get();
  const std::uint64_t mesh = NavigationSystem::Of(Engine::Current())->MeshVersion();
  Sent* s = SentEntry(guest);
  if (s->meshVersion == mesh && s->place == place && agent && agent->hasDestination() &&
      agent->destination() == s->destination)
    return;
  if (s->missed && s->missedMesh == mesh && s->missedPlace == place && s->missedRadius == radius) return;
  Vec3 onMesh;
  if (!CharacterBase::SampleNavPosition(place, radius, onMesh)) {
    s->missed = true;
    s->missedPlace = place;
    s->missedRadius = radius;
    s->missedMesh = mesh;
    return;
  }
  s->missed = false;
  CharacterBase::SetAgentDestination(agent, onMesh);
  s->place = place;
  s->meshVersion = mesh;
  s->destination = agent ? agent->destination() : Vec3{};
}

}  // namespace hotel
