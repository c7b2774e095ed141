#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hotel::app {

// One scripted action: a tap at a game time of the session (on a machine or room by
// item id, or on an object by name), or a button press when a screen (or a scene)
// shows, from a session time on when `at` is given.
struct ScriptAction {
  double at = 0;                      // session game time
  std::variant<int, std::string> tap;  // item id or object name
  std::string onScreen;               // presses: the screen state's name
  std::string press;                  // the button's path
  bool isPress() const { return !onScreen.empty(); }
};

// Parses a script's JSON text; nullopt with a message naming the bad entry.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string* error);

}  // namespace hotel::app
