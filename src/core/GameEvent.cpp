/*
 * Puts an event on the bus under its one message type and, when it leaves, records its id if it
 * has completed.
 */
#include "core/GameEvent.h"

#include "core/MessageManager.h"
#include "data/TutorialRecords.h"

namespace hotel {

int GameEvent::CompareTo(const GameEvent* other) const {
  if (!other) return 1;
  return id < other->id ? -1 : (id > other->id ? 1 : 0);
}

void GameEvent::Register() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(messageType, this);
}

void GameEvent::UnRegister() {
  Save();
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(messageType, this);
}

void GameEvent::Save() {
  if (!isCompleted) return;
  auto* records = TutorialRecords::Current();
  // The lookup keeps a second Save, such as a direct call followed by UnRegister, from adding the
  // id again.
  if (records && !records->HasTutorial(id)) records->AddTutorialAndSave(id);
}

bool GameEvent::SavedAsCompleted() const {
  auto* records = TutorialRecords::Current();
  return records && records->HasTutorial(id);
}

}  // namespace hotel
