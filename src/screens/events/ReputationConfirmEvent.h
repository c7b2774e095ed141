#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

class Template;

// The streak warning: giving up a level (quitting, declining the second chance) of a
// hotel whose reputation event runs ends its win streak, so the player is asked first.
class ReputationConfirmEvent : public Component {
 public:
  static constexpr double kConfirmSeconds = 0.2;  // real time
  static constexpr double kDestroySeconds = 0.05;
  static constexpr double kCancelSeconds = 0.25;
  static constexpr const char* kTemplate = "ReputationConfirmEvent";

  std::function<void()> onConfirm;  // the caller's way on
  std::function<void()> onCancel;   // the caller's way back (optional)
  std::vector<Ref<GameObject>> stars;
  std::vector<std::string> rewardSprite;  // by stars earned
  Ref<Image> reward;
  Ref<Image> progressBar;
  Ref<Text> streakText;
  std::vector<Ref<Text>> labels;
  std::vector<std::string> labelKeys;

  HOTEL_FIELDS(stars, rewardSprite, reward, progressBar, streakText, labels, labelKeys)

  // Runs `onConfirm` at once when no reputation event of the level's hotel runs;
  // otherwise shows the warning from `popup` (or the scene's template of that name)
  // over `host`'s screen, which confirms or cancels.
  static void AskThen(GameObject& host, Template* popup, std::function<void()> onConfirm,
                      std::function<void()> onCancel = {});
  // The hotel whose streak is at stake: the level's, else the lobby's shown one.
  static int Hotel();
  static bool StreakAtStake();

  void OnClickConfirm();
  void OnClickCancel();
  void OnEnable() override;

 private:
  void PlayDisappear();
  bool answered_ = false;
};

}  // namespace hotel
