#pragma once
#include <string>
#include <vector>

#include "gameplay/Command.h"
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

class NavMeshAgent;

// A character that runs scripts of commands from a ring, one command at a time:
// guests and the assistant characters (the player's assistant and the clerk).
class CharacterBase : public Component {
 public:
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* RUN = "Run";

  // First: the command loop's test reads it every frame, on the component's first line.
  CommandPtr activeCommand;
  int id = 0;
  int commandLength = 4;
  int commandRatio = 1;
  std::vector<CommandPtr> commands;
  int firstIndex = 0;
  int lastIndex = 0;

  // The most commands a ring holds; a scene asking for more gets this many, with a warning.
  static constexpr int kMaxCommandRing = 1024;
  // commandLength x commandRatio (a scene's values) as a usable ring size, 1 to kMaxCommandRing.
  int CommandRingSize() const;

  virtual bool CanAddCommand() = 0;
  virtual void AddCommand(CommandPtr command) = 0;
  virtual bool CanPopCommand() = 0;
  virtual CommandPtr PopCommand() = 0;
  virtual void PlayAnimation(const std::string& animName, bool isFlip) = 0;

  // The character's own navigation agent (on its object), or null.
  NavMeshAgent* Agent() const;

  // Walking on the navigation mesh, shared by the commands and the reception lines.
  // The nearest mesh point within `radius` of `near` (all areas); false when none.
  static bool SampleNavPosition(Vec3 near, float radius, Vec3& out);
  static void SetAgentDestination(NavMeshAgent* agent, Vec3 destination);
  // Where the agent is heading; its own position when it has no destination.
  static Vec3 AgentDestination(const NavMeshAgent* agent);
  // The corner of its path the agent walks to now.
  static Vec3 AgentNextCorner(const NavMeshAgent* agent);
  static Vec3 AgentVelocity(const NavMeshAgent* agent);

 protected:
  // The command loop: each frame, when the active command is done, pop and start the next.
  Routine PlayerLoop();
  // The loop has something to do this frame (a command to start, or "Idle" to play).
  static bool HasLoopWork(void* self);
  void StartPlayerLoop();
  void StopPlayerLoop();
  bool isIdle = false;
  RoutineHandle loopHandle;

 private:
  mutable Ref<NavMeshAgent> agent_;  // the last one found; looked up again once it goes
};

}  // namespace hotel
