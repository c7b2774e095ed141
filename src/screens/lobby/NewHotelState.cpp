/*
 * Shows the picture, name and welcome text of the hotel after the one the lobby displays, and asks
 * the currency bar for the "" state until the player goes on. Continuing restores the bar and
 * leaves after a short delay, removing the queued placeholder.
 */
#include "screens/lobby/NewHotelState.h"

#include "data/HotelDataController.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {

void NewHotelState::OnEnter() {
  // The lobby still shows the hotel just finished; the new one is the next.
  const int opened = LobbyState::worldIndex + 1;
  // Hotel ids start at 1 and the sprite list at 0: with worldIndex 1, hotel 2 has opened and uses
  // sprite 1.
  screen_tools::SetSprite(hotelImage.Get(), hotelSprites, opened - 1);
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(opened) : nullptr;
  const std::string name = hotel ? hotel->hotelName : std::string();
  screen_tools::SetText(title.Get(), name);
  screen_tools::SetText(description.Get(),
                        Localization::Format(Localization::Get("new_hotel_des",
                                                               "Your hotel has reached unprecedented heights! It is "
                                                               "time to expand your business . The {0} is waiting for "
                                                               "you. Good luck!"),
                                             {name}));
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void NewHotelState::OnClickNext() {
  // A second tap would otherwise take the currency bar back one state too many.
  if (IsDisappearing()) return;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  screen_tools::ReleaseAndExitAfter(*this, popupHolder, kLeaveSeconds);
}

}  // namespace hotel
