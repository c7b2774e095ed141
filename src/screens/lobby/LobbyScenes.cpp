/*
 * Builds a level's scene name and hands scene changes to ScreenServices; LoadLevel checks the name
 * first, while Load takes it as given.
 */
#include "screens/lobby/LobbyScenes.h"

#include "data/HotelDataController.h"
#include "platform/Log.h"
#include "screens/level/ScreenServices.h"

namespace hotel::lobby_scenes {

std::string LevelSceneName(const LevelData& level) {
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(level.chapter) : nullptr;
  // Without a hotel the suffix is dropped too, so LoadLevel sees an empty name and not a bare
  // suffix.
  return hotel ? hotel->sceneName + level.suffix : std::string();
}

void Load(const std::string& sceneName) { ScreenServices::LoadScene(sceneName, false); }

bool LoadLevel(const LevelData& level) {
  const std::string name = LevelSceneName(level);
  if (name.empty()) {
    Log::Warning("level " + std::to_string(level.chapter) + "_" + std::to_string(level.id) + " has no hotel scene");
    return false;
  }
  Load(name);
  return true;
}

}  // namespace hotel::lobby_scenes
