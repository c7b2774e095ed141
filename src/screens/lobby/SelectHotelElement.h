#pragma once
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

// One hotel's card on the hotel selection screen: its name and progress when open,
// or what opens it ("Complete <previous hotel> to Unlock") when closed. Its hotel is
// its place among its sibling cards.
class SelectHotelElement : public Component {
 public:
  int hotelId = 1;
  Ref<Image> banner;
  Color bannerOn{1.f, 0.93f, 0.7f, 1};
  Color bannerOff{0.96f, 0.96f, 0.94f, 1};
  Ref<GameObject> selection, eventNoti, mask, levelTextBg;
  Ref<Text> hotelName;
  Ref<Text> levelText;

  HOTEL_FIELDS(banner, bannerOn, bannerOff, selection, eventNoti, mask, levelTextBg, hotelName, levelText)

  // The hotel may be chosen: the first, or the one before it has won its requirement.
  static bool IsOpen(int hotelId);
  void Init();
  void OnEnable() override { Init(); }
};

}  // namespace hotel
