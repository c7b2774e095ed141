#pragma once
#include "data/PassHelper.h"
#include "platform/Singleton.h"

namespace hotel {

// The help table for players who keep losing, read once at registration.
class PassHelperController : public Singleton<PassHelperController> {
 public:
  static constexpr const char* kTable = "guarantee_pass_data";

  PassHelper passHelpers;

  void LoadTables();
  // The entry for this many losses in a row; entry 4 serves 5 and more. Null when the
  // table lacks it.
  const HelperData* GetHelperData(int lostCount) const;

 protected:
  void OnRegistration() override { LoadTables(); }
};

}  // namespace hotel
