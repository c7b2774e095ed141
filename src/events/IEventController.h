#pragma once

namespace hotel {

// A timed event's controller, a component on a child object of the events controller.
class IEventController {
 public:
  // Opens the event when the player has just reached its opening level.
  virtual void InitEvent() = 0;
  // The notice that an event is coming, when due.
  virtual void SilentSpawnNotification() = 0;
  // The event's panel for `eventId` when due, or the event's close.
  virtual void SilentSpawn(int eventId) = 0;
  // A level of `eventId`'s hotel starts.
  virtual void GameplaySpawn(int eventId) = 0;

 protected:
  ~IEventController() = default;
};

}  // namespace hotel
