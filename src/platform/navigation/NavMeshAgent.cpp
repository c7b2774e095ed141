/*
 * Keeps an object's x and y in step with a motion that walks over the navigation mesh. Step,
 * SetDestination and Warp begin with Sync, which takes in a new mesh or an outside change of the
 * transform, so the motion works from the current state; WriteTransform carries its position back
 * to the object. The placed_ flag says that the motion has been given a mesh; without it, the
 * getters fall back to the object's own position, zero or false.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel {
namespace {
// A transform this far from where the agent last put it has been moved by someone else.
constexpr float kMovedElsewhere = 1e-4f;
}  // namespace

NavigationSystem* NavMeshAgent::System() const {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<NavigationSystem>() : nullptr;
}

float NavMeshAgent::Depth() const { return transform().position().z; }

void NavMeshAgent::OnEnable() {
  placed_ = false;
  // Of creates the system if need be, so this runs before Sync, which only looks it up and gives
  // up when there is none.
  if (Engine::HasCurrent()) NavigationSystem::Of(Engine::Current())->Register(this);
  Sync();
}

void NavMeshAgent::OnDisable() {
  if (auto* nav = System()) nav->Unregister(this);
  motion_.ResetPath();
  placed_ = false;
}

void NavMeshAgent::Sync() {
  NavigationSystem* nav = System();
  if (!nav || !nav->IsBuilt()) {
    if (placed_) motion_.SetMesh(nullptr);
    placed_ = false;
    return;
  }
  const Vec2 here = transform().position().XY();
  // The version is compared because a clear and a rebuild between two steps would leave IsBuilt
  // true both times. Unlike in the branch below, the destination is not set again here.
  if (!placed_ || meshVersion_ != nav->MeshVersion()) {
    motion_.SetMesh(&nav->Mesh());
    motion_.Warp(here);
    meshVersion_ = nav->MeshVersion();
    placed_ = true;
    WriteTransform();
    return;
  }
  if (Vec2::Distance(here, written_) > kMovedElsewhere) {
    // Read before Warp, which drops the walk; the walk is then planned anew from the new place.
    const bool walking = motion_.HasDestination();
    const Vec2 target = motion_.Destination();
    motion_.Warp(here);
    if (walking) motion_.SetDestination(target);
    WriteTransform();
  }
}

void NavMeshAgent::WriteTransform() {
  const Vec2 p = motion_.Position();
  transform().SetPosition({p.x, p.y, Depth()});
  // Read back instead of copied from p, so that a difference made by the transform's own
  // arithmetic is not taken for an outside move.
  written_ = transform().position().XY();
}

void NavMeshAgent::Step(float deltaTime) {
  Sync();
  if (!placed_) return;
  motion_.speed = speed;
  motion_.stoppingDistance = stoppingDistance;
  // Written this way round, the test also turns away a NaN.
  if (!(deltaTime > 0) || !motion_.HasPath()) return;
  motion_.Step(deltaTime);
  WriteTransform();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  Sync();
  if (!placed_) return false;
  motion_.speed = speed;
  motion_.stoppingDistance = stoppingDistance;
  return motion_.SetDestination(target.XY());
}

bool NavMeshAgent::Warp(Vec3 position) {
  Sync();
  if (!placed_) {
    // No mesh yet: the object still goes there, and is placed when one is built.
    transform().SetPosition({position.x, position.y, Depth()});
    return false;
  }
  const bool onMesh = motion_.Warp(position.XY());
  WriteTransform();
  return onMesh;
}

Vec3 NavMeshAgent::destination() const {
  if (!placed_) return transform().position();
  return Vec3(motion_.Destination(), Depth());
}

Vec3 NavMeshAgent::velocity() const {
  // At the speed asked for now, which the motion itself only learns at its next step.
  if (!placed_ || motion_.isStopped || !motion_.HasPath() || !std::isfinite(speed) || speed <= 0) return {};
  const Vec2 toCorner = motion_.NextCorner() - motion_.Position();
  const float length = toCorner.Length();
  if (!(length > 0)) return {};
  // With the corner 3 right and 4 up and a speed of 3.5, length is 5 and the result is (2.1, 2.8).
  return Vec3(toCorner * (speed / length), 0);
}

Vec3 NavMeshAgent::steeringTarget() const {
  if (!placed_) return transform().position();
  return Vec3(motion_.NextCorner(), Depth());
}

float NavMeshAgent::remainingDistance() const { return placed_ ? motion_.RemainingDistance() : 0.f; }
bool NavMeshAgent::hasPath() const { return placed_ && motion_.HasPath(); }
bool NavMeshAgent::hasDestination() const { return placed_ && motion_.HasDestination(); }

bool NavMeshAgent::isOnNavMesh() const {
  return placed_ && motion_.Mesh() && motion_.Mesh()->IsOnMesh(motion_.Position(), 0.01f);
}

bool NavMeshAgent::SamplePosition(Vec3 near, float maxDistance, Vec3* out) const {
  NavigationSystem* nav = System();
  Vec2 p;
  if (!nav || !nav->SamplePosition(near.XY(), maxDistance, &p)) return false;
  if (out) *out = Vec3(p, Depth());
  return true;
}

}  // namespace hotel
