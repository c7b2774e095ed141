#pragma once
#include <cstdint>

#include "platform/Math.h"
#include "platform/RenderMath.h"

namespace hotel {

class InputSystem;

// Turns the presses and releases of a window's mouse or fingers (output pixels) into
// the engine's input events (reference pixels). One pointer at a time: a second finger
// is ignored until the first lifts. A press on the bars starts nothing. The press
// queues Down; its release queues Tap, when it is one, and then Up.
class PointerTracker {
 public:
  enum class Source { Mouse, Finger };

  void SetLetterbox(const Letterbox& box) { box_ = box; }
  // False when the press was ignored (on a bar, or another pointer is down).
  bool Press(Source source, std::int64_t id, Vec2 output, InputSystem& input);
  // Ignored unless it ends the press in progress.
  void Release(Source source, std::int64_t id, Vec2 output, InputSystem& input);
  // The window lost the pointer (focus went elsewhere): the press ends without a tap.
  void Cancel(InputSystem& input);
  bool pressed() const { return active_; }

 private:
  Letterbox box_;
  TapDetector tap_;
  bool active_ = false;
  Source source_ = Source::Mouse;
  std::int64_t id_ = 0;
};

}  // namespace hotel
