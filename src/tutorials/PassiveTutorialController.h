#pragma once
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "gameplay/AssistantCharacter.h"
#include "machines/CleanRoom.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/WaterMachine.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"

namespace hotel {

// During the first levels, after 4 s of game time without a useful action, a hand
// points at the most urgent thing to tap. Switched on by the remote value "tutpassive"
// being exactly "1".
class PassiveTutorialController : public Component, public IMessageHandle {
 public:
  static constexpr float kIdleSeconds = 4;
  static constexpr float kStep = 0.1f;
  static constexpr int kMaxPassedLevels = 14;
  static constexpr const char* kRemoteKey = "tutpassive";
  // The scene whose level opens with a guided tutorial: the hint waits for its end.
  static constexpr const char* kGuidedScene = "Hotel_1_1";

  Ref<AssistantCharacter> character;
  Ref<Template> handTemplate;
  Ref<WaterMachine> water;
  Ref<KebabMachine> kebab;
  Ref<CleanRoom> cleanRoom;
  std::vector<Ref<RestRoom>> restRooms;
  float timeStamp = 0;
  bool isPlaying = false;
  Ref<GameObject> target;
  Ref<GameObject> hand;
  std::string eventName;

  HOTEL_FIELDS(character, handTemplate, water, kebab, cleanRoom, restRooms, timeStamp, isPlaying)

  // The remote value switches the hint on only when it is exactly "1".
  static bool RemoteSwitchOn(const std::string& value) { return value == "1"; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Handle(const Message& message) override;

  // One pass of the hints in priority order: true (and `target`, `eventName` set) when
  // one holds.
  bool FindHint();
  bool HandShown() const;

 private:
  static Routine HintLoop(Ref<PassiveTutorialController> self);
  void FindSceneObjects();
  void Tick();
  void ShowHand();
  void HideHand();
  void Log(const char* event) const;
  bool waitingForTutorial_ = false;
  double waitStartedAt_ = 0;
};

}  // namespace hotel
