#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hotel {

class CommandIndexTag;
class CustomerController;
class AssistantCharacter;
class MachineBase;
class RestRoom;
class IQueueMachine;
class NavMeshAgent;

// A machine's or room's test handed to a conditional move (e.g. "does the assistant
// carry item id").
using PrecheckDelegate = std::function<bool(int id)>;

// One step of a character's script: started once for an actor, then polled until done.
class Command {
 public:
  Command() { ++made_; }
  virtual ~Command() = default;
  // On a cache line of their own (MakeCommand): a character's loop asks its active
  // command every frame whether it is done.
  static void* operator new(std::size_t size) { return detail::AllocateOnLine(size); }
  static void operator delete(void* memory, std::size_t size) { detail::FreeOnLine(memory, size); }
  // Commands made so far in this process: each is new memory, so a frame that makes
  // one is an event, not a steady frame.
  static std::uint64_t MadeCount() { return made_; }
  std::string_view name;     // the kind, for inspection (a literal)
  Ref<CommandIndexTag> tag;  // the label of the place it leads to (assistant moves only)

  virtual void Execute(GameObject* actor) = 0;
  virtual bool IsCompleted() = 0;

 private:
  static inline std::uint64_t made_ = 0;
};
using CommandPtr = std::shared_ptr<Command>;

template <class T, class... Args>
std::shared_ptr<T> MakeCommand(Args&&... args) {
  return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
}

class MoveCommand : public Command {
 public:
  MoveCommand(Vec3 target, CommandIndexTag* tag);
  MoveCommand(Vec3 target, std::function<void(GameObject*)> onStartMoving);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override;

  Vec3 target;
  std::function<void(GameObject*)> onStartMoving;

 protected:
  // Samples the mesh within 4 units of `target`; moves the agent there when found.
  void StartMoving(GameObject* actor);
  Ref<GameObject> actor_;
  Ref<NavMeshAgent> agent_;
  bool hadAgent_ = false;
};

class ConditionMoveCommand : public MoveCommand {
 public:
  ConditionMoveCommand(Vec3 target, PrecheckDelegate precheck, int payLoad, CommandIndexTag* tag);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override;

  PrecheckDelegate precheckDelegate;
  int payLoad = 0;
  bool canProcess = false;
};

class MoveToQueueCommand : public Command {
 public:
  explicit MoveToQueueCommand(Vec3 target);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override;
  Vec3 target;

 private:
  Ref<GameObject> actor_;
  Ref<NavMeshAgent> agent_;
};

class AddToQueueCommand : public Command {
 public:
  explicit AddToQueueCommand(IQueueMachine* queueMachine);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override { return completed_; }

 private:
  Ref<IQueueMachine> machine_;
  bool completed_ = false;
};

class OrderCommand : public Command {
 public:
  explicit OrderCommand(RestRoom* restRoom);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override { return true; }

 private:
  Ref<RestRoom> room_;
};

class WaitCommand : public Command {
 private:
  Ref<CustomerController> customer_;  // first: asked every frame of the wait

 public:
  WaitCommand(Vec3 target, std::array<float, 3> waitTimes);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override;
  Vec3 target;
  std::array<float, 3> waitTimes;
};

class WaitConditionCommand : public Command {
 public:
  // Resets the guest's flag, so a flag left from an earlier wait does not end this one.
  explicit WaitConditionCommand(CustomerController* customerController);
  void Execute(GameObject* actor) override {}
  bool IsCompleted() override;

 private:
  Ref<CustomerController> customer_;
};

class WorkCommand : public Command {
 public:
  explicit WorkCommand(MachineBase* machine);
  WorkCommand(MachineBase* machine, AssistantCharacter* actor);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override;

 private:
  Ref<MachineBase> machine_;
  Ref<AssistantCharacter> assistant_;
};

class AnimateCommand : public Command {
 public:
  AnimateCommand(std::string anim, bool isFlip);
  void Execute(GameObject* actor) override;
  bool IsCompleted() override { return true; }
  std::string anim;
  bool isFlip = false;
  double startedAt = 0;
};

class DisposeCommand : public Command {
 public:
  DisposeCommand();
  void Execute(GameObject* actor) override;
  bool IsCompleted() override { return true; }
};

class NullCommand : public Command {
 public:
  NullCommand() = default;
  void Execute(GameObject* actor) override { name = "Null"; }
  bool IsCompleted() override { return true; }
};

}  // namespace hotel
