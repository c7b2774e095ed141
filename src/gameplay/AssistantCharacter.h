#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "gameplay/BubbleType.h"
#include "gameplay/CharacterBase.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

class Food;
class SkeletonAnimation;

// The listeners of one of the assistant's events. A listener given an owner leaves
// when that owner is destroyed, or when RemoveListeners is called for it.
class AssistantEvent {
 public:
  void AddListener(const Object* owner, std::function<void()> callback);
  void RemoveListeners(const Object* owner);
  void Raise();
  std::size_t Count() const;

 private:
  struct Listener {
    Ref<const Object> owner;       // null for a listener without an owner
    const Object* key = nullptr;  // the owner as given, null for none
    std::function<void()> callback;
  };
  std::vector<Listener> listeners_;
};

// The player's assistant (and, tagged "Clerk", the reception clerk): carries out the
// tapped tasks in order, carries up to two items, shows warning bubbles.
class AssistantCharacter : public CharacterBase, public IMessageHandle {
 public:
  static constexpr const char* WIN = "Win";
  static constexpr const char* LOSE = "Lose";
  static constexpr const char* WORK = "Work";
  static constexpr const char* FAIL = "Fail";

  AudioClip workClip, errorHandClip, cleanClip;
  AudioClip throwClip{"throw_item"};     // an item thrown away
  std::array<Ref<Food>, 2> handItems;    // 0 left, 1 right
  AssistantEvent OnTakeFood;             // after an item went into a hand
  AssistantEvent OnRemoveFood;           // after an item left a hand
  std::array<Ref<GameObject>, 2> hands;  // attachment points
  Ref<SkeletonAnimation> characterAnimator;
  std::vector<Ref<Template>> bubbleObject;  // [0] full hands (clerk: no room), [1] busy
  Ref<GameObject> bubble;
  Ref<GameObject> FxBoostSpeed;
  float greetAnimationLength = 1.0f;
  Ref<GameObject> spineTransform;
  float moveSpeedBase = 4;
  float greetTimeStamp = -1000;
  bool shouldWarp = true;

  // CharacterBase: the task ring (two commands per task).
  bool CanAddCommand() override;
  void AddCommand(CommandPtr command) override;
  bool CanPopCommand() override;
  CommandPtr PopCommand() override;
  void PlayAnimation(const std::string& animName, bool isFlip) override;
  // Plays `animName` keeping the way the skeleton faces now.
  void PlayAnimation(const std::string& animName);
  bool HasAnyCommand() const;

  bool CanHoldItem() const;
  void TakeItem(Food* item);
  bool HaveItem(int itemId) const;
  void RemoveItem(int itemId);
  void ThrowItem(int index);
  void ShowItems();
  void HideItems();
  void ThrowBubble(BubbleType type, int itemId);
  // 2 while the move-speed boost is active in this level, else 1.
  static int BoostMultiplier();
  bool IsClerk() const;
  // Whether the skeleton now faces right (turned by 180 degrees).
  bool IsFacingRight() const;

  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  HOTEL_FIELDS(id, commandLength, commandRatio, workClip, errorHandClip, cleanClip, throwClip, hands, characterAnimator,
               bubbleObject, bubble, FxBoostSpeed, greetAnimationLength, spineTransform, moveSpeedBase)

 private:
  bool IsHandFree(int index) const;
  void RefreshCarryingPose();
  void ApplyMoveSpeed();
  void EndRefusal(std::uint64_t refusal);
  void ShowBubblePicture(GameObject* picture);
  void EndBubble(Ref<GameObject> picture);
  bool LevelForbidsThrowing() const;
  // The waiting commands' tags numbered again in ring order, from after `counter`.
  void RenumberStoredTags(int counter);

  std::optional<float> configuredSpeed_;  // the agent's own speed, read at the first set-up
  std::optional<float> heldSpeed_;        // the speed to give back when a refusal ends
  std::uint64_t refusals_ = 0;            // the latest refusal; only it gives the speed back
  bool ended_ = false;                    // the level is over: the final animation stays
};

}  // namespace hotel
