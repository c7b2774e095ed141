#pragma once
#include "platform/Singleton.h"

namespace hotel {

// The player's cloud-save account: signing in and out, and whether they are signed in.
// Reach it by TryInstance(); with no controller in the scene nobody is signed in.
class AccountTransactionController : public Singleton<AccountTransactionController> {
 public:
  bool IsLoggedIn() const { return loggedIn_; }

 protected:
  bool loggedIn_ = false;
};

}  // namespace hotel
