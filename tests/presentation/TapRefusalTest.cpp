// A tap the level cannot take is answered with a refusal; a tap it takes is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/LevelRunner.h"
#include "machines/MachineBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/selection/Selectable.h"
#include "presentation/TapRefusal.h"

namespace hotel::app {
namespace {

// Picks three objects in the first frame of play, selects them one after another and compares the
// refusals counted and heard with those expected.
class TapsAtTheStart : public Player {
 public:
  void OnFrame(LevelRunner& runner) override {
    if (done) return;
    // Set before the checks, since a failed ASSERT leaves this method early and the next frame
    // would otherwise repeat it all.
    done = true;
    std::vector<MachineBase*> machines;
    for (Scene* s : runner.engine().Scenes().LoadedScenes()) s->FindComponents(machines);
    MachineBase* locked = nullptr;
    MachineBase* open = nullptr;
    for (MachineBase* m : machines) {
      // A machine without a Selectable cannot be tapped, so it is of no use here.
      if (!m->gameObject().GetComponent<Selectable>()) continue;
      if (!m->isMachineUnlocked && !locked) locked = m;
      if (m->isMachineUnlocked && m->gameObject().name == "WaterCooler") open = m;
    }
    ASSERT_NE(locked, nullptr) << "the level has a locked machine";
    ASSERT_NE(open, nullptr);
    GameObject* checkOut = runner.FindNamed("CheckOutLine");
    ASSERT_NE(checkOut, nullptr);

    const struct {
      const char* what;
      GameObject* tapped;
      int refusals;
    } taps[] = {{"a locked machine", &locked->gameObject(), 1},
                {"the empty check-out line", checkOut, 1},
                {"the water cooler, which sends the assistant", &open->gameObject(), 0}};
    for (const auto& t : taps) {
      // Count() is a running total, so the difference gives the refusals of this tap alone.
      const int before = TapRefusal::Count();
      // Selecting stands for the tap. The refusal must be counted and passed on before this call
      // returns, as no frame runs in between.
      t.tapped->GetComponent<Selectable>()->Select();
      EXPECT_EQ(TapRefusal::Count() - before, t.refusals) << t.what;
      if (t.refusals > 0) {
        EXPECT_EQ(heard.size(), static_cast<std::size_t>(1)) << t.what << ": the listener hears the refusing object";
        // An EXPECT does not stop the test, and back() on an empty vector is undefined.
        if (!heard.empty()) {
          EXPECT_EQ(heard.back(), t.tapped->name) << t.what;
        }
      }
      // Emptied after each tap, so the next one can again expect exactly one name.
      heard.clear();
    }
  }

  bool done = false;
  std::vector<std::string> heard;
};

TEST(TapRefusal, ATapThatChangesNothingIsRefusedAndTheListenersHearIt) {
  // `quiet` holds the sink that was in place before, which is put back after the level.
  Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
  SimOptions o;
  o.chapter = 1;
  o.level = 3;
  o.assets = HOTEL_SOURCE_ASSETS;
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  TapsAtTheStart player;
  GameObject listenerOwner("listener");
  // The listener writes into `player` by reference, so `player` has to live as long as refusals
  // can reach it. It stores the name, not the object.
  TapRefusal::AddListener(&listenerOwner, [&player](GameObject& refused) { player.heard.push_back(refused.name); });
  runner.Play(&player);
  Log::SetSink(quiet);
  // The checks live inside OnFrame; if play never began, none of them would have run and the test
  // would pass.
  EXPECT_TRUE(player.done) << "the level never reached play";
}

}  // namespace
}  // namespace hotel::app
