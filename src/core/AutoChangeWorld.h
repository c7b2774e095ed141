#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// Dropped into the lobby after a level: it asks the lobby to show the hotel of the
// level the player is on (with the lobby's delayed switch), then removes itself. The
// lobby is reached through a bound method, so this knows nothing of the lobby's type.
class AutoChangeWorld : public Component {
 public:
  static constexpr double kLifeSeconds = 2;  // real time

  std::string lobby = "Canvas/LobbyState";             // path of the lobby's object
  std::string method = "LobbyState.ChangeWorldWithDelay";  // called with the hotel id

  HOTEL_FIELDS(lobby, method)

  void Start() override;
};

}  // namespace hotel
