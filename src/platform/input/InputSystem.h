#pragma once
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace hotel {

// Something that answers pointer input: the UI, then world selection.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Lower runs first. The UI uses 0, world selection 100.
  virtual int PointerPriority() const = 0;
  // True when the handler took the tap; later handlers do not see it.
  virtual bool OnTap(Vec2 screenPoint) = 0;
  virtual bool OnPointerDown(Vec2 screenPoint) { return false; }
  virtual void OnPointerUp(Vec2 screenPoint) {}
};

// Collects the finger's events (from the window, a script or a bot) and hands them
// out in the input phase of the next frame. Screen points are reference pixels.
class InputSystem : public EngineSystem {
 public:
  enum class Kind { Down, Up, Tap };
  struct Event {
    Kind kind;
    Vec2 point;
  };

  static InputSystem* Of(Engine& engine);  // the engine's, created on first use

  void QueueTap(Vec2 screenPoint) { queue_.push_back({Kind::Tap, screenPoint}); }
  void QueueDown(Vec2 screenPoint) { queue_.push_back({Kind::Down, screenPoint}); }
  void QueueUp(Vec2 screenPoint) { queue_.push_back({Kind::Up, screenPoint}); }

  void AddHandler(PointerHandler* handler);
  void RemoveHandler(PointerHandler* handler);

  // Delivers at once, outside the frame (tools and tests).
  bool DeliverTap(Vec2 screenPoint);
  void OnInput() override;

 private:
  std::vector<Event> queue_;
  std::vector<PointerHandler*> handlers_;
};

}  // namespace hotel
