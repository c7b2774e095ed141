#pragma once
#include <memory>

#include "core/IMessageHandle.h"
#include "core/PellMessageType.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

// A one-shot gameplay event: listens on the bus until its own test passes once for
// this player, then records its id in the save and stops listening.
class GameEvent : public Object, public IMessageHandle {
 public:
  int id = 0;
  PellMessageType messageType = PellMessageType::OnGameStart;
  bool isCompleted = false;

  HOTEL_FIELDS(id, messageType, isCompleted)

  // By id, ascending; a missing other sorts first (this compares greater).
  virtual int CompareTo(const GameEvent* other) const;
  virtual void Reset() = 0;
  void Handle(const Message& message) override = 0;
  virtual void Load() = 0;

  void Register();
  void UnRegister();
  void Save();

 protected:
  // For concrete events: completed when the save lists this id.
  bool SavedAsCompleted() const;
};

}  // namespace hotel
