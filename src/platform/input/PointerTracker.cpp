#include "platform/input/PointerTracker.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/input/InputSystem.h"

namespace hotel {

bool PointerTracker::Press(Source source, std::int64_t id, Vec2 output, InputSystem& input) {
  if (active_ || !box_.Covers(output)) return false;
  active_ = true;
  source_ = source;
  id_ = id;
  const Vec2 p = box_.ToReference(output);
  tap_.Press(p);
  input.QueueDown(p);
  return true;
}

void PointerTracker::Release(Source source, std::int64_t id, Vec2 output, InputSystem& input) {
  if (!active_ || source != source_ || id != id_) return;
  active_ = false;
  // How far the finger went counts where it really is, even over a bar.
  const Vec2 p = box_.ToReference(output);
  const bool tap = tap_.Release(p);
  // The tap goes out before the release that ends it: the UI turns the tap into its one
  // click and has no press left for the release to click again, while handlers that
  // saw the press still see it end.
  if (tap) input.QueueTap(tap_.pressPoint());
  // Released over a bar: the end of the press at the nearest point of the picture.
  input.QueueUp({std::clamp(p.x, 0.f, Camera::kReferenceWidth), std::clamp(p.y, 0.f, Camera::kReferenceHeight)});
}

void PointerTracker::Cancel(InputSystem& input) {
  if (!active_) return;
  active_ = false;
  tap_.Cancel();
  input.QueueUp(tap_.pressPoint());
}

}  // namespace hotel
