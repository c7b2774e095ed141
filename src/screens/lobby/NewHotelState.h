#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// Announces the hotel that has just opened; opened by the lobby's queued placeholder,
// which it removes when the player goes on.
class NewHotelState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.15;  // real time

  Ref<GameObject> popupHolder;
  Ref<Image> hotelImage;
  std::vector<std::string> hotelSprites;  // one per hotel
  Ref<Text> description;
  Ref<Text> title;

  HOTEL_FIELDS_WITH_BASE(ScreenState, popupHolder, hotelImage, hotelSprites, description, title)

  void OnClickNext();
  void OnEnter() override;
};

}  // namespace hotel
