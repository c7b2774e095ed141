#pragma once
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace hotel {

class NavMesh;

// One character's walk over a NavMesh: a path of straight corners followed at constant
// speed, with instant turns and no avoidance of other agents. Holds no engine types;
// the mesh is borrowed and must outlive the agent (or be replaced with SetMesh).
class NavAgentMotion {
 public:
  explicit NavAgentMotion(const NavMesh* mesh = nullptr) : mesh_(mesh) {
    // Room for the walks of a level's floor, so that planning one reuses memory.
    corners_.reserve(kTypicalCorners);
    spare_.reserve(kTypicalCorners);
  }
  static constexpr std::size_t kTypicalCorners = 16;

  // Units per second. Zero, negative or non-finite values do not move the agent.
  float speed = 1.0f;
  // The walk ends this far (along the path) before the destination.
  float stoppingDistance = 0.0f;
  // A stopped agent keeps its path but does not move.
  bool isStopped = false;

  void SetMesh(const NavMesh* mesh);
  const NavMesh* Mesh() const { return mesh_; }

  // Computes the path from the current position at once. The destination is `target`
  // moved onto the mesh, or the reachable point nearest it when it lies on another
  // island. Returns false, keeping the previous path, if there is no mesh, the target is
  // not finite, or the agent or target lies farther than the mesh's snapDistance from it.
  bool SetDestination(Vec2 target);
  // Drops the path and the destination; the agent stays where it is.
  void ResetPath();
  // Teleports to `position` (moved onto the mesh when within snapDistance) and drops the
  // path. Returns whether the agent is now on the mesh; a non-finite position is ignored.
  bool Warp(Vec2 position);
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }

  // Advances along the path by speed × dt; the last step lands exactly on the
  // destination (or at stoppingDistance before it).
  void Step(float dt);

  Vec2 Position() const { return position_; }
  // Speed towards the next corner while walking; zero when stopped, idle or arrived.
  Vec2 Velocity() const;
  // The corner being walked to; the position itself when no corner is left.
  Vec2 NextCorner() const;
  // Where the current walk ends; the position itself when there is no destination.
  Vec2 Destination() const { return hasDestination_ ? destination_ : position_; }
  bool HasDestination() const { return hasDestination_; }
  // Length of the rest of the path; 0 without a destination.
  float RemainingDistance() const;
  // A destination is set and not yet reached.
  bool HasPath() const { return hasDestination_ && !Arrived(); }
  // A destination is set and the walk towards it is over.
  bool Arrived() const;

 private:
  float StopAt() const;
  void Advance(float distance);

  // What a standing agent's frame reads (whether it walks, where to, how far along)
  // comes before the lists, and the end of the walk is kept apart from the corners.
  bool hasDestination_ = false;
  Vec2 position_;
  Vec2 destination_;  // the last corner, while hasDestination_
  size_t next_ = 0;
  const NavMesh* mesh_;
  std::vector<Vec2> corners_;
  std::vector<Vec2> spare_;  // the next path is planned here
};

}  // namespace hotel
