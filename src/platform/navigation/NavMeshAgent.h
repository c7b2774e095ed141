#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/navigation/NavAgentMotion.h"

namespace hotel {

class NavigationSystem;

// Walks its object over the engine's navigation mesh. The object's x and y follow the
// agent; its z (depth) is kept, and positions handed out carry that z so that they can
// be compared with the object's own position. Moving the object by its transform moves
// the agent there too (keeping its destination). Moves happen in the navigation phase
// of the frame, by game time.
//
// The agent is placed on the mesh where its object stands when it is enabled, and again
// whenever the mesh is rebuilt; disabled, it forgets its path.
class NavMeshAgent : public Component {
 private:
  // First, on the component's first cache line: every step reads them.
  std::uint64_t meshVersion_ = 0;
  Vec2 written_;
  bool placed_ = false;

 public:
  float speed = 3.5f;             // units per second
  float stoppingDistance = 0.0f;  // the walk ends this far before the destination
  HOTEL_FIELDS(speed, stoppingDistance)

  // Plans a walk to the mesh point nearest `target` (x-y). False, keeping the previous
  // walk, when there is no mesh or the agent or target is too far off it.
  bool SetDestination(Vec3 target);
  bool SetDestination(Vec2 target) { return SetDestination(Vec3(target)); }
  // Where the walk ends; the agent's own position when it has no destination.
  Vec3 destination() const;
  // Towards the next corner while walking, in units per second; zero otherwise.
  Vec3 velocity() const;
  // The corner being walked to; the agent's own position when none is left.
  Vec3 steeringTarget() const;
  // Length of the rest of the walk; 0 without a destination.
  float remainingDistance() const;
  // A destination is set and not yet reached.
  bool hasPath() const;
  bool hasDestination() const;

  // A stopped agent keeps its walk but does not move (nor report a velocity).
  bool isStopped() const { return motion_.isStopped; }
  void SetStopped(bool stopped) { motion_.isStopped = stopped; }
  void Stop() { motion_.isStopped = true; }
  void Resume() { motion_.isStopped = false; }
  // Drops the walk; the agent stays where it is.
  void ResetPath() { motion_.ResetPath(); }
  // Moves the agent (and its object) at once, onto the mesh if within its snap
  // distance; the walk is dropped. True when the agent now stands on the mesh.
  bool Warp(Vec3 position);
  bool Warp(Vec2 position) { return Warp(Vec3(position)); }
  bool isOnNavMesh() const;

  // The mesh point nearest `near` within `maxDistance`, with the object's z.
  bool SamplePosition(Vec3 near, float maxDistance, Vec3* out) const;

  void OnEnable() override;
  void OnDisable() override;

  // One move by `deltaTime` of game time (called by the navigation system).
  void Step(float deltaTime);

 private:
  NavigationSystem* System() const;
  // Follows a new mesh, and the transform when someone else moved it.
  void Sync();
  void WriteTransform();
  float Depth() const;

  NavAgentMotion motion_;
};

}  // namespace hotel
