#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/common/LevelRunner.h"

namespace hotel::app {

// A player that sees what a person sees (guests, signs, clocks, dirt, stock, hands)
// and acts only by taps. "expert" serves the most urgent need first and plans two
// steps ahead; "casual" reacts slowly and only to the front of things; "idle" never taps.
// Null for a name that is not one of BotNames().
std::unique_ptr<Player> MakeBot(const std::string& name, std::uint64_t seed);
bool IsBotName(const std::string& name);
// "expert, casual, idle": for messages.
std::string BotNames();

}  // namespace hotel::app
