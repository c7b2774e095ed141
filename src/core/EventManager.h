#pragma once
#include <memory>
#include <vector>

#include "core/GameEvent.h"
#include "platform/Singleton.h"

namespace hotel {

// The registry of one-shot gameplay events. Subscribes them once the save has loaded.
class EventManager : public Singleton<EventManager> {
 public:
  std::vector<std::shared_ptr<GameEvent>> registerEvents;
  bool hasInit = false;

  // Once per run: unregister all (saving completed ones), load all, register the
  // ones still listening.
  void InitiateGameEvent();
  void SaveData();
  // Developer tool: forget every event's completion.
  void ResetData();

 protected:
  void OnRegistration() override;

 private:
  // The load pass, then the register pass for the events still listening.
  void LoadAndRegister();
};

}  // namespace hotel
