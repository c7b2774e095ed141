/*
 * Implements the steps that a character's command loop runs. The loop calls Execute once as a step
 * is popped and then asks IsCompleted until it answers true, so what a step has to remember is
 * stored in Execute. Actors, agents and machines are held through Ref and looked up again on each
 * poll. One that has gone counts as done, so a lost object does not hold up the ring. Walks finish
 * by distance, while waits and work finish when the guest or machine says so.
 */
#include "gameplay/Command.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/CharacterBase.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hotel {
namespace {

// A move target farther than this from the walkable area leaves the agent's
// destination as it was.
constexpr float kSampleRadius = 4.0f;
// Both limits are strict: at exactly 0.2 units a walk is still under way. A place in a line has to
// be met more closely.
constexpr float kArrivedMove = 0.2f;
constexpr float kArrivedQueue = 0.1f;

void PlayOn(GameObject* actor, const char* anim) {
  if (!actor) return;
  if (auto* c = actor->GetComponent<CharacterBase>()) c->PlayAnimation(anim, false);
}

// Walk-plane distance from the actor to where its agent is heading.
float DistanceToDestination(GameObject* actor, NavMeshAgent* agent) {
  // Depth is left out. An agent without a destination reports its own position, so the distance is
  // near 0 and the walk counts as arrived. Callers test for a null agent first, since that would
  // measure to the origin.
  return Vec2::Distance(actor->transform.position().XY(), CharacterBase::AgentDestination(agent).XY());
}

}  // namespace

// ---- MoveCommand ----

MoveCommand::MoveCommand(Vec3 target_, CommandIndexTag* tag_) : target(target_) {
  name = "Move";
  tag = tag_;
}

MoveCommand::MoveCommand(Vec3 target_, std::function<void(GameObject*)> onStartMoving_)
    : target(target_), onStartMoving(std::move(onStartMoving_)) {
  name = "Move";
}

// Shared by the plain and the conditional move. The run animation starts even without an agent.
// When sampling fails, the agent keeps its earlier destination, and IsCompleted then measures the
// distance to that one.
void MoveCommand::StartMoving(GameObject* actor) {
  NavMeshAgent* agent = actor->GetComponent<NavMeshAgent>();
  agent_ = agent;
  hadAgent_ = agent != nullptr;
  PlayOn(actor, CharacterBase::RUN);
  if (!agent) return;
  Vec3 onMesh;
  if (CharacterBase::SampleNavPosition(target, kSampleRadius, onMesh)) {
    target = onMesh;
    CharacterBase::SetAgentDestination(agent, target);
  }
}

void MoveCommand::Execute(GameObject* actor) {
  actor_ = actor;
  if (!actor) return;
  // The callback is free to destroy the actor, so it is checked again before StartMoving uses the
  // raw pointer.
  Ref<GameObject> self(actor);
  if (onStartMoving) onStartMoving(actor);
  if (!self) return;
  StartMoving(actor);
}

bool MoveCommand::IsCompleted() {
  GameObject* actor = actor_.Get();
  NavMeshAgent* agent = agent_.Get();
  if (!actor || !agent) return true;
  return DistanceToDestination(actor, agent) < kArrivedMove;
}

// ---- ConditionMoveCommand ----

ConditionMoveCommand::ConditionMoveCommand(Vec3 target_, PrecheckDelegate precheck, int payLoad_, CommandIndexTag* tag_)
    : MoveCommand(target_, tag_), precheckDelegate(std::move(precheck)), payLoad(payLoad_) {
  name = "ConditionMove";
}

// The test runs when the walk's turn comes, not when it is queued, so it judges the state at that
// moment. onStartMoving is not called on this path.
void ConditionMoveCommand::Execute(GameObject* actor) {
  actor_ = actor;
  // Without a test there is nothing to refuse the walk.
  canProcess = precheckDelegate ? precheckDelegate(payLoad) : true;
  if (!canProcess || !actor) return;
  StartMoving(actor);
}

bool ConditionMoveCommand::IsCompleted() {
  // A refused walk has set no destination, so measuring the distance would mean nothing. It
  // reports done and the loop goes on to the next command.
  if (!canProcess) return true;
  return MoveCommand::IsCompleted();
}

// ---- MoveToQueueCommand ----

MoveToQueueCommand::MoveToQueueCommand(Vec3 target_) : target(target_) { name = "MoveToQueue"; }

void MoveToQueueCommand::Execute(GameObject* actor) {
  actor_ = actor;
  if (!actor) return;
  NavMeshAgent* agent = actor->GetComponent<NavMeshAgent>();
  agent_ = agent;
  // Unsampled: the line layout replaces this destination with the guest's place.
  if (agent) CharacterBase::SetAgentDestination(agent, target);
  PlayOn(actor, CharacterBase::RUN);
  // Joining the line comes after SetAgentDestination. In the other order, the plain target would
  // overwrite the place given by the line.
  if (auto* factory = CustomerFactory::Instance())
    if (auto* customer = actor->GetComponent<CustomerController>()) factory->AddCustomerToQueue(customer);
}

bool MoveToQueueCommand::IsCompleted() {
  GameObject* actor = actor_.Get();
  NavMeshAgent* agent = agent_.Get();
  if (!actor || !agent) return true;
  return DistanceToDestination(actor, agent) < kArrivedQueue;
}

// ---- AddToQueueCommand ----

AddToQueueCommand::AddToQueueCommand(IQueueMachine* queueMachine) : machine_(queueMachine) {}

void AddToQueueCommand::Execute(GameObject* actor) {
  // Set before the checks, so a missing machine or actor ends the step instead of blocking the
  // ring.
  completed_ = true;
  IQueueMachine* machine = machine_.Get();
  if (!machine || !actor) return;
  if (auto* customer = actor->GetComponent<CustomerController>()) machine->QueueCustomers().push_back(customer);
}

// ---- OrderCommand ----

OrderCommand::OrderCommand(RestRoom* restRoom) : room_(restRoom) { name = "Order"; }

void OrderCommand::Execute(GameObject* actor) {
  RestRoom* room = room_.Get();
  if (!room || !actor) return;
  // The guest is stored before DoOrders, so the room already has it when the orders are made. An
  // actor that is not a guest stores null.
  room->currentCustomer = actor->GetComponent<CustomerController>();
  room->DoOrders();
}

// ---- WaitCommand ----

WaitCommand::WaitCommand(Vec3 target_, std::array<float, 3> waitTimes_) : target(target_), waitTimes(waitTimes_) {
  name = "Wait";
}

void WaitCommand::Execute(GameObject* actor) {
  if (!actor) return;
  CustomerController* customer = actor->GetComponent<CustomerController>();
  customer_ = customer;
  if (!customer) {
    Log::Warning("a wait was given to '" + actor->name + "', which is not a guest");
    return;
  }
  // DoWait turns the guest towards target.x, so the target has to be in place first.
  customer->target = target;
  customer->DoWait(waitTimes);
  if (customer_) customer->PlayAnimation(CharacterBase::IDLE, false);
}

bool WaitCommand::IsCompleted() {
  CustomerController* customer = customer_.Get();
  return !customer || customer->IsWaitDone();
}

// ---- WaitConditionCommand ----

WaitConditionCommand::WaitConditionCommand(CustomerController* customerController) : customer_(customerController) {
  name = "WaitCondition";
  // The reset happens here and not in Execute, so a flag raised while this command is still queued
  // counts, and the command then ends at its first poll.
  if (customerController) customerController->conditionWait = false;
}

bool WaitConditionCommand::IsCompleted() {
  CustomerController* customer = customer_.Get();
  return !customer || customer->conditionWait;
}

// ---- WorkCommand ----

WorkCommand::WorkCommand(MachineBase* machine) : machine_(machine) { name = "Work"; }

WorkCommand::WorkCommand(MachineBase* machine, AssistantCharacter* actor) : machine_(machine), assistant_(actor) {
  name = "Work";
}

void WorkCommand::Execute(GameObject* actor) {
  if (MachineBase* machine = machine_.Get()) machine->Work();
}

bool WorkCommand::IsCompleted() {
  MachineBase* machine = machine_.Get();
  return !machine || machine->isWorkDone;
}

// ---- AnimateCommand ----

AnimateCommand::AnimateCommand(std::string anim_, bool isFlip_) : anim(std::move(anim_)), isFlip(isFlip_) {
  name = "Animate";
}

// The animation is started but not waited for: IsCompleted is true at once, so a following command
// can replace it on the next frame.
void AnimateCommand::Execute(GameObject* actor) {
  if (actor)
    if (auto* c = actor->GetComponent<CharacterBase>()) c->PlayAnimation(anim, isFlip);
  startedAt = Time::time();
}

// ---- DisposeCommand ----

DisposeCommand::DisposeCommand() { name = "Dispose"; }

void DisposeCommand::Execute(GameObject* actor) {
  if (actor) Destroy(actor);
}

}  // namespace hotel
