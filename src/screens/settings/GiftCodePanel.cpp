/*
 * Sends a typed code to the server and turns the answer into a reward. A redeem trims the input,
 * raises the blocker and waits; the answer becomes a Pack and is checked, then ends in
 * OnRedeemSuccess or in OnRedeemFailed, which offers a retry. waiting_ marks the time the blocker
 * is up, closing_ that the panel has begun to go. The checks and the grant are static because an
 * answer may outlive the panel.
 */
#include "screens/settings/GiftCodePanel.h"

#include "core/MessageManager.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "screens/level/ScreenTools.h"
#include "screens/rewards/RewardPanel.h"
#include "services/APIController.h"

namespace hotel {
namespace {

// The fallback id reaches Analytics through Grant, so a gift without an id is still logged under a
// name.
Pack ToPack(const GiftPack& g) {
  Pack p;
  p.id = g.id.empty() ? "giftcode" : g.id;
  p.gem = g.gem;
  p.coin = g.coin;
  p.unlimitedHeartTime = g.unlimitedHeartTime;
  p.items = g.items;
  p.amounts = g.amounts;
  return p;
}

// Inner blanks stay: in "  AB 12 " first is 2 and the last non-blank is 6, so 5 characters give
// "AB 12". Blank input returns early because substr from npos would throw.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The limits are inclusive: 10000 gems pass, 10001 fail. Items and amounts are left to
// ValidateGiftPack, which takes a GiftPack, hence the copy back.
bool GiftCodePanel::Plausible(const Pack& p) {
  if (p.gem < 0 || p.gem > kMaxGem || p.coin < 0 || p.coin > kMaxCoin || p.unlimitedHeartTime < 0 ||
      p.unlimitedHeartTime > kMaxUnlimitedHeartSeconds)
    return false;
  GiftPack g;
  g.gem = p.gem;
  g.coin = p.coin;
  g.unlimitedHeartTime = p.unlimitedHeartTime;
  g.items = p.items;
  g.amounts = p.amounts;
  return ValidateGiftPack(g, nullptr);
}

std::string GiftCodePanel::PlayerMessage(const std::string& message) {
  // The client's own texts name no reason a player can act on; the server's do.
  if (message.empty() || message.rfind("Velmora:", 0) == 0)
    return Localization::Get("gift_code_no_connection", "Could not reach the game server. Try again later.");
  if (message == "Server error!") return Localization::Get("gift_code_server_error", "Server error!");
  return message;
}

// The event and the data-change message go out right after the spawn, without waiting for the
// player to claim.
void GiftCodePanel::Grant(const Pack& pack) {
  RewardPanel::Spawn(pack, true, nullptr, true, false, "default", 2);
  Analytics::LogEvent("giftcode_redeemed", {{"id", pack.id}});
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
}

void GiftCodePanel::Start() {
  screen_tools::SetActive(failPanel.Get(), false);
  screen_tools::SetActive(retryBtn.Get(), false);
  screen_tools::SetActive(blockPanel.Get(), false);
  screen_tools::SetActive(redeemBtn.Get(), true);
  if (InputField* field = inputField.Get()) field->placeholder = Localization::Translate(field->placeholder);
  if (Animator* a = anim.Get(); a && a->HasState("Appear")) a->Play("Appear");
}

void GiftCodePanel::OnClickRedeem() {
  if (waiting_ || closing_) return;
  const std::string code = Trimmed(inputField ? inputField->text : "");
  if (code.empty()) {
    OnRedeemFailed(Localization::Get("gift_code_empty", "Type a gift code first."));
    return;
  }
  auto* api = APIController::TryInstance();
  if (!api) {
    OnRedeemFailed(PlayerMessage(""));
    return;
  }
  const int request = ++request_;
  // Set before the request is sent: were the answer to arrive inside the call, setting it
  // afterwards would leave the blocker up until the timer ran out.
  waiting_ = true;
  screen_tools::SetActive(blockPanel.Get(), true);
  Ref<GiftCodePanel> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kBlockSeconds), [self, request] {
    // A timer may only lift the blocker of its own request. If request 1 fails after 3 s and
    // request 2 starts at 5 s, the first timer fires at 15 s, sees 2 instead of 1 and does
    // nothing. Lifting the blocker cancels nothing; a later answer is still handled.
    if (!self || self->request_ != request || !self->waiting_) return;
    self->waiting_ = false;
    screen_tools::SetActive(self->blockPanel.Get(), false);
  }));
  api->RedeemGiftCode(
      code,
      [self](const GiftPack& gift) {
        const Pack pack = ToPack(gift);
        if (!Plausible(pack)) {
          Log::Warning("gift code answer refused: amounts beyond any gift");
          if (self) self->OnRedeemFailed(PlayerMessage("Server error!"));
          return;
        }
        // The server counted the code as used: the gift is granted even if the panel
        // was closed while the answer was on its way.
        if (self) self->OnRedeemSuccess(pack);
        else
          Grant(pack);
      },
      [self](const std::string& message) {
        if (self) self->OnRedeemFailed(PlayerMessage(message));
      });
}

void GiftCodePanel::OnRedeemSuccess(const Pack& pack) {
  waiting_ = false;
  screen_tools::SetActive(blockPanel.Get(), false);
  Close();
  // Outside Close's closing_ guard, so a gift that arrives while the panel is already going is
  // still granted.
  Grant(pack);
}

void GiftCodePanel::OnRedeemFailed(const std::string& message) {
  waiting_ = false;
  screen_tools::SetActive(blockPanel.Get(), false);
  screen_tools::SetActive(failPanel.Get(), true);
  screen_tools::SetText(failMessage.Get(), message);
  screen_tools::SetActive(redeemBtn.Get(), false);
  screen_tools::SetActive(retryBtn.Get(), true);
}

void GiftCodePanel::OnClickRetry() {
  screen_tools::SetActive(failPanel.Get(), false);
  screen_tools::SetActive(redeemBtn.Get(), true);
  screen_tools::SetActive(retryBtn.Get(), false);
  if (InputField* field = inputField.Get()) field->SetText("");
}

void GiftCodePanel::OnClickClose() {
  if (waiting_) return;  // the blocker is up: the answer decides
  Close();
}

void GiftCodePanel::Close() {
  if (closing_) return;
  closing_ = true;
  if (Animator* a = anim.Get(); a && a->HasState("Disappear")) a->Play("Disappear");
  Ref<GameObject> self = &gameObject();
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (self) Destroy(self.Get());
  }));
}

}  // namespace hotel
