// The sign-in overlay's closing rules on the engine's clocks, and the link reward's
// single grant, with no server (a sign-in that never answers looks the same).
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "services/AccountTransactionController.h"
#include "support/World.h"

namespace hotel::test {
namespace {

// Replaces the global reward callback with one that records the gems, so a test can count the
// grants without any reward screen.
class AccountOverlay : public WorldTest {
 protected:
  AccountOverlay() {
    // The callback is reached through a shared reference, so the previous one is kept here and put
    // back by the destructor. Otherwise it would go on pointing at a destroyed fixture.
    saved_ = AccountTransactionController::ShowLinkReward();
    AccountTransactionController::ShowLinkReward() = [this](int gems) { rewards.push_back(gems); };
    account = Make("Accounts")->AddComponent<AccountTransactionController>();
    Frames(1);
  }
  ~AccountOverlay() override { AccountTransactionController::ShowLinkReward() = saved_; }
  void Run(double seconds) { engine.RunFor(seconds, kStep); }
  // Two taps close enough together to count as one double tap; the single taps in the first test
  // are half a second apart and do not.
  void DoubleTap() {
    account->OnTapOverlay();
    Frames(6);  // 0.1 s
    account->OnTapOverlay();
  }

  AccountTransactionController* account = nullptr;
  std::vector<int> rewards;

 private:
  std::function<void(int)> saved_;
};

TEST_F(AccountOverlay, ProcessingStaysUntilFifteenSecondsOfRealTimeThenADoubleTapCloses) {
  account->OpenTransactionOverlay();
  EXPECT_EQ(account->Title(), "Processing");
  EXPECT_TRUE(account->isOverlayActive);
  // 14.5 s plus the 0.1 s inside `DoubleTap` is 14.6 s, still short of fifteen. The next second,
  // run with the game clock stopped, brings it to 15.6 s.
  Run(14.5);
  DoubleTap();
  EXPECT_TRUE(account->isOverlayActive) << "not closable yet";
  // Real time runs on while the game clock is frozen.
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_TRUE(account->autoClose);
  // The overlay may be closed by now, so only the gap between these taps keeps it open.
  account->OnTapOverlay();
  Run(0.5);
  account->OnTapOverlay();
  EXPECT_TRUE(account->isOverlayActive) << "two taps half a second apart are no double tap";
  DoubleTap();
  EXPECT_FALSE(account->isOverlayActive);
  // The time scale is global, so it goes back to normal for whatever runs next.
  Time::SetTimeScale(1);
  // No first login was flagged, so closing grants nothing.
  EXPECT_TRUE(rewards.empty());
}

TEST_F(AccountOverlay, AStatusClosesItselfSixtySecondsOfGameTimeLaterAndTheRewardComesOnce) {
  account->OpenTransactionOverlay();
  account->ShowStatus("Logged in successful", "Data has saved");
  // Set after the status is shown and still honoured, because the flag is read when the overlay
  // closes.
  account->isFirstTimeLoggedIn = true;
  EXPECT_EQ(account->Detail(), "Data has saved");
  // Stops half a second before the limit; the next second crosses it at 60.5 s.
  Run(59.5);
  EXPECT_TRUE(account->isOverlayActive);
  Run(1);
  EXPECT_FALSE(account->isOverlayActive);
  EXPECT_EQ(rewards, std::vector<int>{50});
  EXPECT_FALSE(account->isFirstTimeLoggedIn);

  // The next status and close grant nothing more.
  account->OpenTransactionOverlay();
  account->ShowStatus("Welcome back", "Data has saved");
  // A status can be closed by a double tap straight away, without the fifteen seconds that
  // processing needs.
  DoubleTap();
  EXPECT_FALSE(account->isOverlayActive);
  // Closing an overlay that is already closed must not grant the gems again either.
  account->CloseOverlay();
  EXPECT_EQ(rewards, std::vector<int>{50});
}

TEST_F(AccountOverlay, WithoutAServerTheSignInEndsInAStatusAndNobodyIsSignedIn) {
  account->LoginWithAppleIdAndFirebase("alice", "correct-horse-9");
  // No frame runs between the call and this check, so the failure is reported within the call
  // itself.
  EXPECT_FALSE(account->Busy());
  EXPECT_TRUE(account->autoClose);
  EXPECT_EQ(account->Title(), "Failed to log in. Try again later");
  EXPECT_FALSE(account->IsLoggedIn());
}

TEST_F(AccountOverlay, APasswordIsSentOnlyOverHttpsOrToThisComputer) {
  struct Case {
    const char* url;
    bool refused;
  };
  // The whole host has to match: a name that merely begins with the loopback address is refused.
  // So is another scheme even to this computer, while HTTPS is accepted for a remote host.
  for (const Case& c : {Case{"http://hotel.example.com:8765", true}, Case{"http://127.0.0.1.example.com", true},
                        Case{"ftp://127.0.0.1", true}, Case{"https://hotel.example.com", false},
                        Case{"http://127.0.0.1:8765", false}, Case{"http://localhost/", false}}) {
    BuildSettings s;
    s.backendBaseUrl = c.url;
    Settings::Override(s);
    account->LoginWithAppleIdAndFirebase("alice", "correct-horse-9");
    // The accepted rows fail to log in as well, so the wording of the detail is what tells a
    // refusal from an ordinary failure.
    EXPECT_EQ(account->Detail().find("not secure") != std::string::npos, c.refused)
        << c.url << ": " << account->Detail();
    account->CloseOverlay();
  }
  // Drops the override, which would otherwise stay in force for later tests.
  Settings::Override(std::nullopt);
}

}  // namespace
}  // namespace hotel::test
