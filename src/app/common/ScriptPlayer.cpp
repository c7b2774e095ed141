/*
 * Feeds a script's actions to the runner as the game reaches them. Taps run by session time in
 * OnFrame, presses wait for their screen in OnAnyFrame, and those for the second chance are left
 * to AnswerSecondChance. A press leaves the list once used, which is what WillAnswer reads.
 */
#include "app/common/ScriptPlayer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"

namespace hotel::app {

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) {
  for (auto& a : actions) (a.isPress() ? presses_ : taps_).push_back(std::move(a));
}

void ScriptPlayer::OnFrame(LevelRunner& runner) {
  const double now = runner.SessionTime();
  // Taps go strictly in list order: with times 5 and then 3, the second also waits until 5
  // seconds. The index moves on before the tap, so a miss is not retried.
  while (nextTap_ < taps_.size() && taps_[nextTap_].at <= now) {
    const auto& a = taps_[nextTap_++];
    const bool hit = std::holds_alternative<int>(a.tap) ? runner.TapItem(std::get<int>(a.tap))
                                                        : runner.TapNamed(std::get<std::string>(a.tap));
    if (!hit) {
      ++missed_;
      const bool known = std::holds_alternative<int>(a.tap) ? runner.HasItem(std::get<int>(a.tap))
                                                            : runner.FindNamed(std::get<std::string>(a.tap)) != nullptr;
      if (!known)
        unknown_.push_back(std::holds_alternative<int>(a.tap) ? std::to_string(std::get<int>(a.tap))
                                                              : "'" + std::get<std::string>(a.tap) + "'");
      Log::Warning(
          "script: nothing to tap for " +
          (std::holds_alternative<int>(a.tap) ? std::to_string(std::get<int>(a.tap)) : std::get<std::string>(a.tap)) +
          " at " + std::to_string(a.at));
    }
  }
}

bool ScriptPlayer::AnswerSecondChance(LevelRunner& runner) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [](const ScriptAction& a) { return a.onScreen == "SecondChanceState"; });
  if (it == presses_.end()) return false;
  // Copied because the erase destroys the action. The press is used up even if its button is
  // missing, and true is still returned; the driver declines the offer if it stays open.
  const std::string press = it->press;
  presses_.erase(it);
  if (press == "decline") runner.DeclineSecondChance();
  else if (press == "continue")
    runner.ContinueWithGems();
  else if (!runner.PressButton(press))
    Log::Warning("script: no button '" + press + "' to press");
  return true;
}

}  // namespace hotel::app

namespace hotel::app {

// Makes at most one press per frame. An action that is not ready is passed over, so a later one
// may go first. Returning right after the erase matters, as the iterator is no longer valid.
void ScriptPlayer::OnAnyFrame(LevelRunner& runner) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->onScreen == "SecondChanceState" || it->at > runner.SessionTime() || !runner.Showing(it->onScreen)) continue;
    // A button that is not there or not tappable yet (the splash's first second) is
    // tried again next frame.
    GameObject* object = runner.engine().Scenes().Find(it->press);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable() || !runner.PressButton(it->press)) continue;
    presses_.erase(it);
    return;
  }
}

bool ScriptPlayer::WillAnswer(const std::string& screen) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const ScriptAction& a) { return a.onScreen == screen; });
}

}  // namespace hotel::app
