/*
 * Lets the player switch language and redraws what is already on screen. Enabling the panel
 * rebuilds the map from language to row, which then serves both to mark the current toggle and to
 * reject languages the panel lacks. A choice must set the language first, since retranslation and
 * the data-change message both rely on it.
 */
#include "screens/settings/LanguagePanel.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/level/ScreenTools.h"
#include "services/APIController.h"

namespace hotel {
namespace {

Toggle* ToggleOf(GameObject* row) {
  GameObject* first = row ? row->GetChild(0) : nullptr;
  return first ? first->GetComponent<Toggle>() : nullptr;
}

}  // namespace

void LanguagePanel::RetranslateLoadedScenes() {
  if (!Engine::HasCurrent()) return;
  auto& scenes = Engine::Current().Scenes();
  std::vector<Scene*> all = scenes.LoadedScenes();
  // The persistent scene is added only if the list lacks it, so that its texts are not translated
  // twice.
  if (std::find(all.begin(), all.end(), &scenes.PersistentScene()) == all.end())
    all.push_back(&scenes.PersistentScene());
  std::vector<Text*> texts;
  for (Scene* scene : all)
    if (scene) scene->FindComponents(texts, true);
  // Translate is given the text as it stands on screen, not a key.
  for (Text* t : texts) t->text = Localization::Translate(t->text);
  std::vector<SpriteRenderer*> sprites;
  for (Scene* scene : all)
    if (scene) scene->FindComponents(sprites, true);
  for (SpriteRenderer* s : sprites) s->label = Localization::Translate(s->label);
}

void LanguagePanel::OnEnable() {
  closing_ = false;
  screen_tools::PlayIfPresent(gameObject(), "Appear");
  InitPanel();
}

void LanguagePanel::InitPanel() {
  items.clear();
  // Pairs by index and stops at the shorter list. A language listed twice keeps its last row.
  for (std::size_t i = 0; i < toggles.size() && i < languages.size(); ++i) items[languages[i]] = toggles[i].Get();
  MarkToggles();
}

void LanguagePanel::MarkToggles() {
  const std::string& current = Localization::Language();
  for (auto& [language, row] : items)
    if (Toggle* t = ToggleOf(row)) t->SetIsOnWithoutNotify(language == current);
}

void LanguagePanel::OnClickChangeLanguage(const std::string& language) {
  // Only the languages this panel offers.
  if (items.find(language) == items.end()) return;
  Localization::ChooseLanguage(language);
  RetranslateLoadedScenes();
  // Sent after the switch so that listeners such as SettingState, which fetch labels by key, get
  // them in the new language.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
  if (auto* api = APIController::TryInstance()) api->LogLanguage();
  MarkToggles();
}

void LanguagePanel::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  screen_tools::DisappearThenDestroy(*this, kCloseSeconds);
}

}  // namespace hotel
