#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "platform/Component.h"

namespace hotel {

class GameObject;

// What the gameplay tutorial events share: the overlay template they show when they fire.
class TutorialEventBase : public GameEvent {
 public:
  std::string overlay;  // template name (assets/templates/<name>.json)

  HOTEL_FIELDS_WITH_BASE(GameEvent, overlay)

  void Reset() override { isCompleted = false; }
  void Load() override {
    if (SavedAsCompleted()) isCompleted = true;
  }
  void Handle(const Message& message) override;
  // The overlay made by the last firing (tests), or null.
  GameObject* lastOverlay() const { return lastOverlay_.Get(); }

 protected:
  virtual bool Test(const Message& message) const = 0;

 private:
  Ref<GameObject> lastOverlay_;
};

// Fires on a message whose first item lists `condition` (OnGameStart: the level's conditions).
class GamePlayConditionTutorial : public TutorialEventBase {
 public:
  int condition = 1;
  HOTEL_FIELDS_WITH_BASE(TutorialEventBase, condition)

 protected:
  bool Test(const Message& message) const override;
};

// Fires on a message whose first item lists `orderId` (OnCustomerOrder).
class GamePlayOrderTutorial : public TutorialEventBase {
 public:
  int orderId = 1100;
  HOTEL_FIELDS_WITH_BASE(TutorialEventBase, orderId)

 protected:
  bool Test(const Message& message) const override;
};

// Fires on the first message of its type.
class GamePlayOneTimeTutorial : public TutorialEventBase {
 protected:
  bool Test(const Message&) const override { return true; }
};

// Fires on a message while the active scene is exactly `sceneName` ("Hotel_1_1", not
// "Hotel_1_10"): the guided first levels.
class GamePlaySceneTutorial : public TutorialEventBase {
 public:
  std::string sceneName;
  HOTEL_FIELDS_WITH_BASE(TutorialEventBase, sceneName)

 protected:
  bool Test(const Message& message) const override;
};

// The events of the gameplay tutorial registry, read from a text resource and handed to
// the EventManager on this object before the save loads. Ids outside the tutorial
// events' band, or used twice, are refused with a log line.
class TutorialEventList : public Component {
 public:
  std::string resource = "tutorials/events";

  HOTEL_FIELDS(resource)

  void Awake() override;
  // The events described by a resource's text ({"events": [...]}); bad entries are
  // skipped with a message.
  static std::vector<std::shared_ptr<GameEvent>> Parse(const std::string& text, std::vector<std::string>* errors);
};

// Marks every registered tutorial event and every machine card done and saved, as for a
// player past them all
// (tests of other screens, tools).
void CompleteAllTutorialEvents();

}  // namespace hotel
