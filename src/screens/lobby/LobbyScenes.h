#pragma once
#include <string>

#include "data/LevelData.h"

namespace hotel {

// Where the lobby leaves for another scene: every change goes through this one call,
// which hands it to the game's scene flow.
namespace lobby_scenes {

inline constexpr const char* kMenu = "Menu";

// The level's scene: its hotel's scene name followed by the level's suffix
// ("Hotel_1_1"); empty for a hotel the tables do not know.
std::string LevelSceneName(const LevelData& level);
void Load(const std::string& sceneName);
// Loads the level's scene; false (logged) when it has none.
bool LoadLevel(const LevelData& level);

}  // namespace lobby_scenes
}  // namespace hotel
