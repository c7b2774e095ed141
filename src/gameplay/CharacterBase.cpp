#include "gameplay/CharacterBase.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel {

int CharacterBase::CommandRingSize() const {
  const long long wanted = static_cast<long long>(commandLength) * commandRatio;
  if (wanted >= 1 && wanted <= kMaxCommandRing) return static_cast<int>(wanted);
  const int size = wanted < 1 ? 1 : kMaxCommandRing;
  Log::Warning("character '" + gameObject().name + "': commandLength " + std::to_string(commandLength) +
               " x commandRatio " + std::to_string(commandRatio) + " is out of range (1 to " +
               std::to_string(kMaxCommandRing) + "); using " + std::to_string(size));
  return size;
}

// Asked several times a frame by every walker: the agent found is kept, not searched for
// by casting each component again.
NavMeshAgent* CharacterBase::Agent() const {
  NavMeshAgent* agent = agent_.Get();
  if (!agent || agent->destroyQueued() || &agent->gameObject() != &gameObject()) {
    agent = gameObject().GetComponent<NavMeshAgent>();
    agent_ = agent;
  }
  return agent;
}

bool CharacterBase::SampleNavPosition(Vec3 near, float radius, Vec3& out) {
  if (!Engine::HasCurrent()) return false;
  Vec2 hit;
  if (!NavigationSystem::Of(Engine::Current())->SamplePosition(near.XY(), radius, &hit)) return false;
  out = Vec3(hit, near.z);
  return true;
}

void CharacterBase::SetAgentDestination(NavMeshAgent* agent, Vec3 destination) {
  if (agent) agent->SetDestination(destination);
}

Vec3 CharacterBase::AgentDestination(const NavMeshAgent* agent) { return agent ? agent->destination() : Vec3{}; }

Vec3 CharacterBase::AgentNextCorner(const NavMeshAgent* agent) { return agent ? agent->steeringTarget() : Vec3{}; }

Vec3 CharacterBase::AgentVelocity(const NavMeshAgent* agent) { return agent ? agent->velocity() : Vec3{}; }

bool CharacterBase::HasLoopWork(void* self) {
  auto& c = *static_cast<CharacterBase*>(self);
  return (!c.activeCommand || c.activeCommand->IsCompleted()) && (c.CanPopCommand() || !c.isIdle);
}

// One command starts per frame at most, so a command that is finished at once still
// takes its frame; "Idle" plays once each time the ring runs dry. The frames in which
// the loop would do nothing (a command still running, or idle with none queued) pass
// without resuming it: most of a level's characters are in one of those.
Routine CharacterBase::PlayerLoop() {
  isIdle = false;
  for (;;) {
    if (!activeCommand || activeCommand->IsCompleted()) {
      if (CanPopCommand()) {
        isIdle = false;
        CommandPtr next = PopCommand();
        activeCommand = next;
        if (next) next->Execute(&gameObject());
      } else if (!isIdle) {
        isIdle = true;
        PlayAnimation(IDLE, false);
      }
    }
    co_await NextFrame();
    co_await WaitUntilTest(&HasLoopWork, this);
  }
}

void CharacterBase::StartPlayerLoop() {
  StopPlayerLoop();
  loopHandle = StartRoutine(PlayerLoop());
}

void CharacterBase::StopPlayerLoop() {
  if (loopHandle.Valid()) StopRoutine(loopHandle);
  loopHandle = {};
}

}  // namespace hotel
