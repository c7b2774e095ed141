#pragma once
#include <array>
#include <functional>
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

// The player's assistant (and, tagged "Clerk", the reception clerk): carries out the
// tapped tasks in order, carries up to two items, shows warning bubbles.
class AssistantCharacter : public CharacterBase, public IMessageHandle {
 public:
  static constexpr const char* WIN = "Win";
  static constexpr const char* LOSE = "Lose";
  static constexpr const char* WORK = "Work";
  static constexpr const char* FAIL = "Fail";

  AudioClip workClip, errorHandClip, cleanClip;
  std::array<Ref<Food>, 2> handItems;  // 0 left, 1 right
  std::vector<std::function<void()>> OnTakeFood;
  std::vector<std::function<void()>> OnRemoveFood;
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

  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  HOTEL_FIELDS(id, commandLength, commandRatio, workClip, errorHandClip, cleanClip, hands, characterAnimator,
               bubbleObject, bubble, FxBoostSpeed, greetAnimationLength, spineTransform, moveSpeedBase)
};

}  // namespace hotel
