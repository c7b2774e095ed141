#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"

namespace hotel::app {

// The simulator's command line: the shared table's rows for hotel-sim.
using SimOptions = AppOptions;

// Parses argv; on a bad argument gives nullopt and says why in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string* error);
std::string SimUsage();

}  // namespace hotel::app
