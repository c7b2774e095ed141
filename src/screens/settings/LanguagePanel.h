#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Record.h"
#include "platform/RefJson.h"

namespace hotel {

// Picks the game's language: one row per language, its first child a toggle that is on
// for the current one. The choice applies at once to every text on screen and is kept.
class LanguagePanel : public Component {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time

  std::vector<Ref<GameObject>> toggles;
  std::vector<std::string> languages;  // parallel to toggles: "en", "fr"
  HOTEL_FIELDS(toggles, languages)

  std::map<std::string, GameObject*> items;

  void InitPanel();
  void OnClickChangeLanguage(const std::string& language);
  void OnClickClose();

  // Every text of the loaded scenes in the current language.
  static void RetranslateLoadedScenes();

  void OnEnable() override;

 private:
  void MarkToggles();
  bool closing_ = false;
};

}  // namespace hotel
