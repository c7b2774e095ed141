#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/common/SimOptions.h"

namespace hotel::app {

class LevelRunner;

// Picks the named boosts for the level about to start, as the play panel's pickers do
// (a boost in stock joins the level's list; the session pays for it when play starts).
// False with the reason when a boost is unknown or out of stock.
bool PickBoosts(LevelRunner& runner, const std::vector<std::string>& names, std::string* error);

// Opens the options' level as a player does with boosts: the lobby's play panel for
// that level, its pickers for the boosts (a boost out of stock bought for gems), then
// play, which takes a heart and loads the level through the loading screen. Without a
// lobby scene, the boosts join the level's list directly and the level opens at once.
bool OpenLevelThroughPlayPanel(LevelRunner& runner, std::string* error);

// Plays the game from a new save (or the save in --data) through the splash, the lobby,
// the play panel and the levels, pressing the buttons a player presses, and waits for
// hearts on the virtual clock; stops when every hotel is done or --days have passed.
// Writes one JSON line per level played and a summary line last.
bool RunCampaign(const SimOptions& options, std::ostream& out, std::string* error);

}  // namespace hotel::app
