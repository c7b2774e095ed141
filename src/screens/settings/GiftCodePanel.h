#pragma once
#include <string>

#include "data/Pack.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/anim/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace hotel {

// Redeems a gift code with the game server. A granted bundle opens the reward panel; a
// refusal, a broken answer or no answer grants nothing and says why.
class GiftCodePanel : public Component {
 public:
  static constexpr double kBlockSeconds = 15;    // real time the blocker stays at most
  static constexpr double kCloseSeconds = 0.25;  // real time
  // The most one code may grant; a larger answer is taken for a broken one.
  static constexpr int kMaxGem = 10000;
  static constexpr int kMaxCoin = 1000000;
  static constexpr int kMaxUnlimitedHeartSeconds = 30 * 24 * 3600;

  std::string rewardPanelPrefab;  // the reward panel's skin name; it spawns itself
  Ref<GameObject> failPanel, retryBtn, redeemBtn, blockPanel;
  Ref<Text> failMessage;
  Ref<Animator> anim;
  Ref<InputField> inputField;
  HOTEL_FIELDS(rewardPanelPrefab, failPanel, retryBtn, redeemBtn, blockPanel, failMessage, anim, inputField)

  void OnClickRedeem();
  void OnRedeemSuccess(const Pack& pack);
  void OnRedeemFailed(const std::string& message);
  void OnClickRetry();
  void OnClickClose();

  // Within what a gift may hold.
  static bool Plausible(const Pack& pack);
  // What the player reads for an error text of the client.
  static std::string PlayerMessage(const std::string& message);
  // Grants `pack` through the reward panel; also when the panel is gone already.
  static void Grant(const Pack& pack);

  bool Waiting() const { return waiting_; }

  void Start() override;

 private:
  void Close();
  int request_ = 0;
  bool waiting_ = false;
  bool closing_ = false;
};

}  // namespace hotel
