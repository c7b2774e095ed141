#include "app/common/Bot.h"

namespace hotel::app {
namespace {

class IdleBot : public Player {
 public:
  void OnFrame(LevelRunner&) override {}
};

}  // namespace

std::unique_ptr<Player> MakeBot(const std::string& name) {
  return std::make_unique<IdleBot>();
}

}  // namespace hotel::app
