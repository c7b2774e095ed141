#pragma once
#include <memory>
#include <string>

#include "app/common/LevelRunner.h"

namespace hotel::app {

// A player that sees what a person sees (guests, signs, clocks, dirt, stock, hands)
// and acts only by taps. "expert" serves the most urgent need first and plans two
// steps ahead; "casual" reacts slowly and only to the front of things; "idle" never taps.
std::unique_ptr<Player> MakeBot(const std::string& name);

}  // namespace hotel::app
