#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// Says why play stopped, before the second chance is offered.
class ViolatePanelState : public ScreenState {
 public:
  // Reasons: the violated condition id (0 walked out, 1 thrown away, 2 not served), or:
  static constexpr int kTimeOut = 3;
  static constexpr int kAllGuestsDone = 4;

  Ref<Image> violateIcon;
  std::vector<std::string> violateSprites;  // by reason
  Ref<Text> description;

  HOTEL_FIELDS_WITH_BASE(ScreenState, violateIcon, violateSprites, description)

  // Why the session stopped, from its state now.
  static int Reason();

  void OnEnter() override;
};

}  // namespace hotel
