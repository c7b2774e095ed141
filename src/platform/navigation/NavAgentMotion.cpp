#include "platform/navigation/NavAgentMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavMesh.h"

namespace hotel {

namespace {

// A step that falls this little short of the end finishes the walk, so float rounding
// never costs an extra frame.
constexpr float kArriveSlack = 1e-4f;
// A corner missed by less than this counts as reached: the direction to a corner a
// rounding error away would be noise.
constexpr float kCornerSlack = 1e-5f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float UsableSpeed(float speed) { return std::isfinite(speed) && speed > 0 ? speed : 0; }

}  // namespace

void NavAgentMotion::SetMesh(const NavMesh* mesh) {
  mesh_ = mesh;
  ResetPath();
}

bool NavAgentMotion::SetDestination(Vec2 target) {
  if (!mesh_ || !Finite(target)) return false;
  // Into the spare list, whose memory a steady walk reuses; the old path stays on failure.
  if (!mesh_->FindPath(position_, target, &spare_)) return false;
  if (spare_.empty()) return false;  // a path has at least its end
  std::swap(corners_, spare_);
  next_ = 0;
  hasDestination_ = true;
  destination_ = corners_.back();
  return true;
}

void NavAgentMotion::ResetPath() {
  hasDestination_ = false;
  corners_.clear();
  next_ = 0;
}

bool NavAgentMotion::Warp(Vec2 position) {
  if (!Finite(position)) return false;
  ResetPath();
  Vec2 onMesh;
  if (mesh_ && mesh_->SamplePosition(position, mesh_->Settings().snapDistance, &onMesh)) {
    position_ = onMesh;
    return true;
  }
  position_ = position;
  return false;
}

void NavAgentMotion::Step(float dt) {
  if (isStopped || !HasPath()) return;
  const float v = UsableSpeed(speed);
  if (!(dt > 0) || v == 0) return;
  const float budget = v * dt;
  const float stopAt = StopAt();
  const float allowed = RemainingDistance() - stopAt;
  if (budget >= allowed - kArriveSlack) {
    if (stopAt == 0) {
      position_ = corners_.back();
      next_ = corners_.size();
    } else {
      Advance(std::max(allowed, 0.0f));
    }
    return;
  }
  Advance(budget);
}

void NavAgentMotion::Advance(float distance) {
  while (distance > 0 && next_ < corners_.size()) {
    const Vec2 corner = corners_[next_];
    const float segment = Vec2::Distance(position_, corner);
    if (segment <= distance + kCornerSlack) {
      position_ = corner;
      distance -= segment;
      ++next_;
    } else {
      position_ = position_ + (corner - position_) * (distance / segment);
      distance = 0;
    }
  }
}

Vec2 NavAgentMotion::Velocity() const {
  const float v = UsableSpeed(speed);
  if (isStopped || v == 0 || !HasPath()) return {};
  const Vec2 toCorner = NextCorner() - position_;
  const float length = toCorner.Length();
  if (!(length > 0)) return {};
  return toCorner * (v / length);
}

Vec2 NavAgentMotion::NextCorner() const { return next_ < corners_.size() ? corners_[next_] : position_; }

float NavAgentMotion::RemainingDistance() const {
  if (!hasDestination_) return 0;
  float total = 0;
  Vec2 from = position_;
  for (size_t i = next_; i < corners_.size(); ++i) {
    total += Vec2::Distance(from, corners_[i]);
    from = corners_[i];
  }
  return total;
}

bool NavAgentMotion::Arrived() const {
  if (!hasDestination_) return false;
  if (next_ >= corners_.size()) return true;
  const float stopAt = StopAt();
  return stopAt > 0 && RemainingDistance() <= stopAt + kArriveSlack;
}

float NavAgentMotion::StopAt() const {
  return std::isfinite(stoppingDistance) && stoppingDistance > 0 ? stoppingDistance : 0;
}

}  // namespace hotel
