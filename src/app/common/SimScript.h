#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hotel::app {

// One scripted action: a tap at a game time of the session (on a machine or room by
// item id, or on an object by name), or a button press when a screen (or a scene)
// shows, from a session time on when `at` is given.
struct ScriptAction {
  double at = 0;                       // session game time
  std::variant<int, std::string> tap;  // item id or object name
  std::string onScreen;                // presses: the screen state's name
  std::string press;                   // the button's path
  bool isPress() const { return !onScreen.empty(); }
};

// The screens a script can answer by name.
inline constexpr const char* kScriptScreens[] = {
    "Splash",
    "Menu",
    "TargetState",
    "PlayState",
    "PauseState",
    "QuitState",
    "ViolateState",
    "SecondChanceState",
    "AdsSecondChanceState",
    "WinState",
    "LoseState",
    "PlayPanelState",
    "RefillEnergyState",
    "UpgradePanelState",
    "SettingState",
    "EventState",
    "EventEndState",
    "EventNoticeState",
    "DailyRewardState",
    "EventState",
    "EventEndState",
    "EventNoticeState",
    "EventTutorialState",
    // The tutorial steps a script can answer.
    "TutWelcome",
    "TutCheckIn",
    "TutRoom",
    "TutWater",
    "TutServe",
    "TutCheckOut",
    "TutLinen",
    "TutClean",
    "TutDirtyStart",
    "TutDirtyRoom",
    "TutOrder",
    "TutHands",
    "TutCondition",
    "TutBoost",
    "TutFreeBoost",
    "TutSecondChance",
};
// The most actions a script holds.
inline constexpr std::size_t kMaxScriptActions = 100000;

// A script file's text: nullopt with a message naming the file and the reason (missing,
// not a regular file, too large, unreadable).
std::optional<std::string> ReadScriptFile(const std::filesystem::path& path, std::string* error);
// Parses a script's JSON text; nullopt with a message naming the bad entry.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string* error);

}  // namespace hotel::app
