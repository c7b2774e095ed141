#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "data/LevelData.h"
#include "gameplay/CharacterBase.h"
#include "gameplay/CustomerState.h"
#include "gameplay/PatienceClock.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/ITriggerListener.h"

namespace hotel {

class RoundClockController;
class HotelProduct;
class SkeletonAnimation;
class Collider2D;

// One guest: runs its script, waits with a three-phase patience clock, scores likes
// and happiness for the level, and shows what it wants and what it pays.
class CustomerController : public CharacterBase, public IMessageHandle, public ITriggerListener {
 public:
  static constexpr const char* TALK = "Talk";
  static constexpr const char* CALL = "Call";
  static constexpr const char* LEAVE = "Leave";
  static constexpr const char* BORED = "Bored";
  static constexpr const char* MAD = "Mad";
  static constexpr const char* LIKE = "Like";
  static constexpr const char* CHECKIN_TAG = "WaitPointIn";
  static constexpr const char* CHECKOUT_TAG = "WaitPointOut";

  using Callback = std::function<void(CustomerController*)>;

  // What a patience wait shown over this guest remembers between its frames.
  struct PatienceMood {
    bool angry = false;
    bool lastLike = false;
  };

  // Read every frame while the guest waits (its patience, its clock, its command): first,
  // so that they share a line with the character's own fields.
  float timeEslapse = 0;
  std::array<float, 3> waitTimes{0, 0, 0};
  CustomerState state = CustomerState::Start;
  bool isHappy = true;
  bool isLike = true;
  bool conditionWait = false;

 private:
  bool isWaiting_ = false;
  bool patienceEndless_ = false;  // the level's guests never leave: red stops short of the end
  PatienceMood patienceMood_;

 public:
  Ref<RoundClockController> clock;  // the clock in use
  Ref<NavMeshAgent> navAgent;       // own agent, taken when enabled

  CustomerData customerData;
  float subTimeElapse = 0;
  Vec3 target;
  int roomCheckoutReward = 0;
  int preCheckInCompleted = 0;

  // Scene settings of the guest template.
  Ref<SkeletonAnimation> characterAnimator;
  Ref<RoundClockController> clockFront;
  Ref<RoundClockController> clockBack;
  Ref<GameObject> happyStatus;
  Ref<GameObject> coinTextObj;
  Ref<GameObject> coinBoost;
  Ref<Template> likeBurst, happyBurst, coinBurst, thankBurst, hitBurst;
  std::vector<Ref<Template>> targetProps;  // 0 coins, 1 likes, 2 happy, 3 served
  AudioClip bubbleUpClip, bubbleDownClip, successOrderClip, customerHappy, customerAngry;
  AudioClip walkOutClip{"walk_out"};                     // the guest gives up and leaves the hotel
  AudioClip coinLandClip{"coin"}, likeLandClip{"like"};  // its objective icon reaches the HUD
  std::string coinTextMatNormal, coinTextMatBoost;       // coin text looks without and with the coin boost

  Ref<RoundClockController> subClock;  // made on request
  Ref<HotelProduct> activeProp;        // the sign above the guest
  // The skeleton's tint ("_Color") and alpha mask ("_AlphaMask"), for the window to draw.
  std::array<float, 4> tintColor{1, 1, 1, 1};
  float tintAlphaMask = 0;

  // Chainable; each runs once when a wait ends, then is cleared.
  void AddOnWaitTimeOut(Callback cb) { onWaitTimeOut.push_back(std::move(cb)); }
  void AddOnCompletedAnimTimeOut(Callback cb) { onCompletedAnimTimeOut.push_back(std::move(cb)); }
  void SetOnCompletedAnimTimeOut(Callback cb) { onCompletedAnimTimeOut = {std::move(cb)}; }
  std::vector<Callback> onWaitTimeOut;
  std::vector<Callback> onCompletedAnimTimeOut;

  bool IsWaiting() const { return isWaiting_; }
  Transform* SpineTransform() const;

  // CharacterBase: the guest ring.
  bool CanAddCommand() override;
  void AddCommand(CommandPtr command) override;
  bool CanPopCommand() override;
  CommandPtr PopCommand() override;
  void PlayAnimation(const std::string& animName, bool isFlip) override;
  void ClearCommands();

  void Handle(const Message& message) override;

  void DoWait(std::array<float, 3> times);
  bool IsWaitDone() const;
  // Ends the wait as served; the rest follows after `delayMs` of real time.
  void StopWaiting(int delayMs);
  void ChangeClockType(bool isFront);
  void SpawnProductById(int productId);
  void SetCustomerActive(bool active);
  void GoInside(bool isInside, bool hasRestAnim);
  void SpawnCoinEffect(int amount);
  // What the coin pop-up reads for a payment: "+75".
  static std::string CoinPopupText(int amount);
  void SpawnLikeEffect();
  void SpawnHappyEffect();
  void SpawnThankEffect();
  void SpawnTargetProp(int index);
  void UpdateHappyStatus(bool status);
  void InitSubClock(Template* clockTemplate);
  void FillSubClock(float maxAmount, float step);
  void TintColor(std::array<float, 4> color, float alphaMask);

  // One frame of a patience wait over this guest, `elapsed` seconds into it: the clock's
  // face and fill, and the mood (liking only while green, bored once on entering red).
  // In red, `elapsed` is held at `redCeiling` (guests who never leave).
  void ShowPatience(const PatienceClock& wait, float& elapsed, RoundClockController* face, PatienceMood& mood,
                    float redCeiling);

  // The line heads: a guest arriving there while it waits (or stands first) is greeted.
  void OnTriggerEnter2D(Collider2D& other) override;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  HOTEL_FIELDS(id, commandLength, characterAnimator, clockFront, clockBack, happyStatus, coinTextObj, coinBoost,
               likeBurst, happyBurst, coinBurst, thankBurst, hitBurst, targetProps, bubbleUpClip, bubbleDownClip,
               successOrderClip, customerHappy, customerAngry, walkOutClip, coinLandClip, likeLandClip,
               coinTextMatNormal, coinTextMatBoost)

 private:
  Routine PatienceRoutine();
  static bool PatienceStep(void* self);
  void RefreshCoinLook();
  void PlayClip(const AudioClip& clip);
  void RunOnWaitTimeOut();
  void RunOnCompletedAnimTimeOut();
  void HideClockInUse();
  void ReturnSign();
  void FaceX(float towardsX);
  // Shows a burst at `position` that removes itself after `seconds` of game time.
  static void SpawnBurst(Template* burst, Vec3 position, float seconds);
  RoutineHandle waitRoutine_;
  bool happyShown_ = false;
};

}  // namespace hotel
