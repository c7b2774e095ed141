/*
 * Builds the small world the guest tests run in. The constructor registers component types, sets
 * up the message bus, data tables and session, picks a default level and adds the effect
 * templates; a test then adjusts help, level or floor and calls SpawnGuest. Guests come from JSON
 * templates that are built on first use and kept per look, so settings that shape a template must
 * be made before the first guest of that look is spawned.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/ComponentLists.h"
#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/RoundClockController.h"
#include "platform/ComponentRegistry.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace hotel::test {

// Just what the guests' rules need: the bus, the help table, the level being played,
// guest templates built from data, and a record of the sounds played.
class GuestWorld : public WorldTest {
 protected:
  GuestWorld() {
    // Templates name their components by type string, so the types are registered before anything
    // is instantiated.
    RegisterGuestComponents(registry);
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Animator>("Animator");
    registry.Register<SkeletonAnimation>("SkeletonAnimation");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    Templates();
    AddBus();
    AddLevelTables();
    SetHelp(0, 0);
    AddSession();
    // Only the reception desk is in the machine table, as the tests here need no other machine
    // record.
    MachineData desk;
    desk.id = kDeskId;
    desk.workTimes = {4, 6};
    hotels->machinesData = {desk};
    Frames(1);  // the level table's own start
    // The level is set after that frame, so whatever the table's start does to the current level
    // comes first and this value stands.
    LevelData level;
    level.chapter = 2;
    level.id = 1;
    SetLevel(level);
    // Bare named objects stand for the effects: the guest template refers to them by these names,
    // and a name is all a test needs to count them in the scene.
    for (const char* effect :
         {"CoinIcon", "LikeIcon", "HappyIcon", "ServedIcon", "HitBurst", "LikeBurst", "ThankBurst"})
      library->Add(effect, Json{{"name", effect}});
    RecordSounds();
  }

  // Replaces the whole help table with one row of id 0, so a second call overrides the first
  // instead of adding to it. With greenTimePlus 2, a wait of [5, 10, 8] gets a green phase of 7 s.
  void SetHelp(int greenTimePlus, int maxQueue) {
    HelperData row;
    row.id = 0;
    row.greenTimePlus = greenTimePlus;
    row.maxQueue = maxQueue;
    helpers->passHelpers.passHelpers = {row};
  }
  void SetLevel(const LevelData& level) { levels->currentLevel = level; }
  // Builds a fresh level, so fields not passed here fall back to their defaults and nothing
  // carries over from the level set before.
  void SetLevel(int chapter, int id, int objectiveId = 0) {
    LevelData level;
    level.chapter = chapter;
    level.id = id;
    level.objectiveId = objectiveId;
    SetLevel(level);
  }

  void RunFor(double seconds) { RunGameTime(seconds); }

  // A round clock of three faces, each with its fill image and animator.
  // `inside` names the clock's path from the root of the tree it is part of.
  static Json ClockJson(const std::string& clockName, bool inside = true) {
    // Paths depend on where the clock sits. Within a guest, face 0 of "ClockBack" is
    // "ClockBack/F0"; a clock that is itself the root of its template finds the same face as "F0",
    // which needs `inside` false.
    Json faces = Json::array();
    Json fills = Json::array();
    for (int i = 0; i < 3; ++i) {
      const std::string face = "F" + std::to_string(i);
      faces.push_back(inside ? clockName + "/" + face : face);
      // The face and its fill layer are the same object, so both lists hold equal paths.
      fills.push_back(inside ? clockName + "/" + face : face);
    }
    Json children = Json::array();
    // Faces start inactive, so a new clock shows nothing until a fill is set. Appear and Disappear
    // last 0.2 s and do not loop; Idle loops.
    for (int i = 0; i < 3; ++i)
      children.push_back(
          {{"name", "F" + std::to_string(i)},
           {"active", false},
           {"components", Json::array({{{"type", "Image"}},
                                       {{"type", "Animator"},
                                        {"states", Json::array({{{"name", "Idle"}, {"loop", true}},
                                                                {{"name", "Appear"}, {"length", 0.2}},
                                                                {{"name", "Disappear"}, {"length", 0.2}}})}}})}});
    return Json{{"name", clockName},
                {"position", {0, 2, 0}},
                {"components",
                 Json::array({{{"type", "RoundClockController"}, {"clocks", faces}, {"clockFillLayers", fills}}})},
                {"children", children}};
  }

  // A guest template: a skeleton, a back and a front clock of three faces each, and a
  // happy indicator.
  // With `walks`, the guest has a navigation agent.
  Template* GuestTemplate(const std::string& name, int lookId, int commandLength = 4, bool walks = false) {
    // Strings such as "Skeleton" or "CoinPopup/Text" are paths to the children listed below, so
    // renaming a child means changing its path here too. The effect names must match the templates
    // added in the constructor.
    Json guest = {
        {"name", name},
        {"components", Json::array({{{"type", "CustomerController"},
                                     {"id", lookId},
                                     {"commandLength", commandLength},
                                     {"characterAnimator", "Skeleton"},
                                     {"clockBack", "ClockBack"},
                                     {"clockFront", "ClockFront"},
                                     {"happyStatus", "Happy"},
                                     {"bubbleUpClip", "bubble_up"},
                                     {"bubbleDownClip", "bubble_down"},
                                     {"successOrderClip", "success"},
                                     {"customerHappy", "happy"},
                                     {"customerAngry", "angry"},
                                     {"coinTextObj", "CoinPopup/Text"},
                                     {"coinBoost", "CoinPopup/Boost"},
                                     {"targetProps", {"CoinIcon", "LikeIcon", "HappyIcon", "ServedIcon"}},
                                     {"hitBurst", "HitBurst"},
                                     {"likeBurst", "LikeBurst"},
                                     {"thankBurst", "ThankBurst"}}})},
        {"children",
         Json::array({{{"name", "Skeleton"},
                       {"components", Json::array({{{"type", "SkeletonAnimation"}, {"states", SkeletonStates()}}})}},
                      ClockJson("ClockBack"),
                      ClockJson("ClockFront"),
                      {{"name", "Happy"}},
                      {{"name", "CoinPopup"},
                       {"children", Json::array({{{"name", "Text"}, {"components", Json::array({{{"type", "Text"}}})}},
                                                 {{"name", "Boost"}}})}}})}};
    // The agent is optional because only guests that walk a built floor need it.
    if (walks) guest["components"].push_back({{"type", "NavMeshAgent"}, {"speed", 4}});
    return library->Add(name, guest);
  }

  static Json SkeletonStates() {
    // Every state lasts 1 s. The first three loop, while the others play once, so a test can tell
    // which reaction was started by the current state's name.
    Json states = Json::array();
    for (const char* loop : {"Idle", "Run", "Rest"}) states.push_back({{"name", loop}, {"length", 1}, {"loop", true}});
    for (const char* once : {"Talk", "Call", "Leave", "Bored", "Mad", "Like", "Greet"})
      states.push_back({{"name", once}, {"length", 1}});
    return states;
  }

  CustomerController* SpawnGuest(Vec3 at = {}, int lookId = 1) {
    // A reference into the map, so the template built below is stored for the next guest of this
    // look. `walking` is read only at that moment: a look first spawned before BuildFloor keeps
    // its template without an agent.
    Template*& t = guestTemplates[lookId];
    if (!t) t = GuestTemplate("Guest" + std::to_string(lookId), lookId, 4, walking);
    GameObject* g = t->Instantiate(*scene, at);
    return g ? g->GetComponent<CustomerController>() : nullptr;
  }

  // Gives an empty string for a null guest or one without a skeleton, so a comparison with a state
  // name fails instead of crashing.
  static std::string Anim(CustomerController* c) {
    auto* s = c ? c->characterAnimator.Get() : nullptr;
    return s ? s->CurrentStateName() : std::string();
  }

  // The reception desk's record: its first work time is the first phase of a line wait.
  static constexpr int kDeskId = 1301;
  std::map<int, Template*> guestTemplates;
  bool walking = false;  // guests made from now on have navigation agents

  // A floor of x -20..20, y -10..10 with a pillar at x 5..7, y -1..1; guests walk.
  void BuildFloor() {
    NavPolygon floor{{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
    NavPolygon pillar{{5, -1}, {7, -1}, {7, 1}, {5, 1}};
    // On failure the assertion leaves this function before `walking` is set, so guests are not
    // given agents without a floor. It ends only this function, not the calling test.
    ASSERT_TRUE(NavigationSystem::Of(engine)->Build({floor}, {pillar}));
    walking = true;
  }
};

}  // namespace hotel::test
