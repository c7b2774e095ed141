#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"

namespace hotel::app {

// The game's command line: the shared table's rows for the window.
using GameOptions = AppOptions;

// Parses argv (without the program name); on a bad argument gives nullopt and says why.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error);
std::string GameUsage();

}  // namespace hotel::app
