/*
 * Takes the gameplay events from registration through loading to listening. OnRegistration leaves
 * a callback with the data side, and that callback runs InitiateGameEvent, which does its work
 * only once. Null entries are skipped throughout.
 */
#include "core/EventManager.h"

#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"

namespace hotel {

void EventManager::OnRegistration() {
  // The events load once the save is there.
  DataController::Dependants().gameEventsReady = [] {
    if (auto* events = EventManager::TryInstance()) events->InitiateGameEvent();
  };
  Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
  auto& storage = Engine::Current().Storage();
  // The stored flag limits this reset to the first run, so later runs keep their progress.
  if (storage.GetInt("FirstTimeInitGameEvent", 0) == 0) {
    for (auto& e : registerEvents)
      if (e) e->Reset();
    storage.SetInt("FirstTimeInitGameEvent", 1);
  }
}

void EventManager::LoadAndRegister() {
  for (auto& e : registerEvents)
    if (e) e->Load();
  // A second pass, so isCompleted is tested after every event has loaded.
  for (auto& e : registerEvents)
    if (e && !e->isCompleted) e->Register();
}

void EventManager::InitiateGameEvent() {
  if (hasInit) return;
  hasInit = true;
  for (auto& e : registerEvents)
    if (e) e->UnRegister();
  LoadAndRegister();
}

void EventManager::SaveData() {
  for (auto& e : registerEvents)
    if (e) e->Save();
}

void EventManager::ResetData() {
  for (auto& e : registerEvents)
    if (e) e->isCompleted = false;
  // Saved before loading again, so the load pass does not bring old completions back.
  SaveData();
  LoadAndRegister();
}

}  // namespace hotel
