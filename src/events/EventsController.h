#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/MessageSubscription.h"
#include "data/GameData.h"
#include "events/IEventController.h"
#include "platform/Record.h"
#include "platform/Routine.h"
#include "platform/ShareSheet.h"
#include "platform/Singleton.h"

namespace hotel {

// Keeps the timed events the player has met (their records live in the save), sorts
// them into running and out-of-date ones, and calls the event controllers on its child
// objects when the lobby sets events up, when it shows them, and when a level starts.
// Time is the local wall clock as time stamps (seconds since 2000).
class EventsController : public Singleton<EventsController>, public IMessageHandle {
 public:
  static constexpr double kConfirmDelaySeconds = 0.034;  // real time
  static constexpr double kRemoveDelaySeconds = 0.1;     // real time
  static constexpr double kSpawnDelaySeconds = 0.05;     // real time, the lobby's set-up to its spawn

  std::vector<std::int32_t> activeEvents;   // running, oldest firstSpawn first
  std::vector<std::int32_t> outdateEvents;  // time over, not closed, oldest first

  // The hotel the lobby shows; the screens fill it (the current level's chapter until then).
  static std::function<int()>& ShownHotel();
  static int CurrentShownHotel();
  // Now, as event records stamp it.
  static double Now();

  // The event controllers found on the child objects, in child order (those still alive).
  std::vector<IEventController*> eventControllers() const;

  // After the save has loaded: the lists, then the event controllers start.
  void InitializeEventController();
  // Rebuilds both lists 34 ms of real time from now.
  void ConfirmActiveEvents();
  // The rebuild itself, at once.
  void RebuildLists();
  void InitEvents();
  void SilentSpawn();
  // The lobby's step: InitEvents, then 50 ms later SilentSpawn.
  void SetUpFromLobby();
  void GameplaySpawn();

  // The first record with that id, or null. Valid until the save's list changes.
  EventProgress* GetEventProgressById(int id);
  // Whether the event's time has not run out; false when it has no record.
  bool HasTime(int id);
  static bool HasTime(const EventProgress& progress, double now);
  // 100 ms of real time from now, every occurrence leaves both lists.
  void RemoveEvent(int eventId);

  // Shares a result (the desktop's share: a picture and the text in the pictures folder,
  // the text on the clipboard). `onShareSuccess` belongs to this share alone: a second
  // share does not replace it. `onDone` (optional) hears every outcome.
  void ShareToFacebook(const std::string& subject, const std::string& text, const std::string& url,
                       bool shouldCapScreen, std::function<void()> onShareSuccess,
                       std::function<void(const ShareSheet::Outcome&)> onDone = {});

  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine ConfirmLater(Ref<EventsController> self);
  static Routine RemoveLater(Ref<EventsController> self, int eventId);
  static Routine SpawnLater(Ref<EventsController> self);
  static Routine ShareAtFrameEnd(Ref<EventsController> self, ShareSheet::Request request,
                                 std::function<void()> onShareSuccess,
                                 std::function<void(const ShareSheet::Outcome&)> onDone);
  void CollectControllers();

  std::vector<Ref<Component>> controllers_;
  MessageSubscription messages_{this};
};

}  // namespace hotel
