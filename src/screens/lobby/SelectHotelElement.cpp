/*
 * Fills in a hotel card whenever it is enabled or Init is called. Init works out the hotel from
 * the card's position, sets the parts shared by both looks, then splits on IsOpen into progress
 * text or unlock text. The selection screen asks the same IsOpen before it changes hotel, so a
 * card's look and its tap follow one rule.
 */
#include "screens/lobby/SelectHotelElement.h"

#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {

// Hotel 1 is open even before the level data exists. Any other asks about the hotel before it, so
// hotel 3 depends on hotel 2, and it counts as closed while there is no level data.
bool SelectHotelElement::IsOpen(int id) {
  if (id == 1) return true;
  auto* levels = LevelDataController::TryInstance();
  return levels && levels->IsReadyToChangeWorld(id - 1);
}

void SelectHotelElement::Init() {
  int index = 0;
  if (GameObject* parent = gameObject().parent())
    for (const auto& sibling : parent->children()) {
      if (sibling.get() == &gameObject()) break;
      // Only siblings that are cards count, so a title or decoration among them does not shift the
      // numbers: in title, card, card the last one is hotel 2. Without a parent the card is hotel
      // 1.
      if (sibling->GetComponent<SelectHotelElement>()) ++index;
    }
  hotelId = index + 1;
  auto* hotels = HotelDataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(hotelId) : nullptr;
  screen_tools::SetText(hotelName.Get(), hotel ? hotel->hotelName : "");
  const bool shown = hotelId == LobbyState::worldIndex;
  screen_tools::SetActive(selection.Get(), shown);
  if (banner) banner->color = shown ? bannerOn : bannerOff;
  screen_tools::SetActive(eventNoti.Get(), false);  // timed events come later

  if (IsOpen(hotelId)) {
    screen_tools::SetActive(mask.Get(), false);
    screen_tools::SetActive(levelTextBg.Get(), true);
    screen_tools::SetActive(banner ? &banner->gameObject() : nullptr, true);
    const int done = levels ? levels->GetLatestLevelDoneByHotel(hotelId) : 0;
    const int total = levels ? levels->GetTotalHotelLevels(hotelId) : 0;
    // The goal is the requirement until it is met, then all the levels. With a requirement of 15
    // and 20 levels, 12 done reads "12/15" and 16 done reads "16/20".
    const int target = hotel && done < hotel->requirement ? hotel->requirement : total;
    screen_tools::SetText(levelText.Get(), std::to_string(done) + "/" + std::to_string(target));
    return;
  }
  // Overrides the earlier setting, so a closed card is not marked as selected even if its id
  // equals worldIndex.
  screen_tools::SetActive(selection.Get(), false);
  screen_tools::SetActive(mask.Get(), true);
  screen_tools::SetActive(levelTextBg.Get(), false);
  // Hotel 1 never gets here, so the id asked for is at least 1.
  const HotelData* previous = hotels ? hotels->GetHotelDataById(hotelId - 1) : nullptr;
  screen_tools::SetText(levelText.Get(), Localization::Get("complete", "Complete") + " " +
                                             (previous ? previous->hotelName : std::string()) + " " +
                                             Localization::Get("to_unlock", "to Unlock"));
}

}  // namespace hotel
