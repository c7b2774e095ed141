// Tutorials played through the game's own boot and level scenes: the guided first level,
// one-shot events across a restart, the passive hint on the game clock, and the keys the
// save keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelDriver.h"
#include "app/common/LevelRunner.h"
#include "app/common/TutorialTaps.h"
#include "core/EventManager.h"
#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/TempDir.h"
#include "tutorials/PassiveTutorialController.h"
#include "tutorials/TutorialEvents.h"
#include "tutorials/TutorialKeys.h"
#include "tutorials/TutorialOverlay.h"
#include "tutorials/TutorialSteps.h"

namespace hotel::app {
namespace {

// The Tutorials fixture opens levels on a temporary save folder that lives as long as the test, so
// a second Open within one test acts as a restart on the same save. The tests step frames until a
// condition holds or a frame limit runs out, then read the outcome from the overlay, the
// registered events and the saved tutorial ids. PassiveHint builds on this by completing the
// tutorials and switching the hint on by hand. Controllers are reached through static accessors
// and are fetched again after a restart. The plain tests cover parsing, the remote switch and the
// texts, and open no level.
constexpr int kSceneTutorial11 = 800101;

class Tutorials : public ::testing::Test {
 protected:
  Tutorials() {
    // Mutes the log for the test and keeps the earlier sink for the destructor to put back.
    sink = Log::SetSink([](LogLevel, std::string_view) {});
  }
  ~Tutorials() override {
    // The runner goes first, so whatever its teardown logs still meets the muted sink.
    runner.reset();
    Log::SetSink(sink);
  }

  void Open(int chapter, int level) {
    // The old runner is destroyed before the new one is built, so two of them never share the save
    // folder or the static controllers at the same time.
    runner.reset();
    SimOptions o;
    o.chapter = chapter;
    o.level = level;
    o.data = data.path();
    runner = std::make_unique<LevelRunner>(o);
    std::string error;
    ASSERT_TRUE(runner->Setup(&error)) << error;
  }
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no frame and one met by the final frame still counts.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runner->Frame();
    }
    return done();
  }
  // Gives an empty string while no step shows, so callers can compare names without a null check.
  static std::string StepName() {
    TutorialStep* s = TutorialOverlay::ShowingStep();
    return s ? s->gameObject().name : std::string{};
  }
  GameObject* Find(const std::string& path) { return runner->engine().Scenes().Find(path); }

  Log::Sink sink;
  test::TempDir data;
  std::unique_ptr<LevelRunner> runner;
};

// The guided first level: each step shows in its order, the dialogs freeze the game and
// point at what to tap, and tapping that target goes on; the bot gets through it all.
TEST_F(Tutorials, TheFirstLevelWalksThroughOneGuestsStayAndIsNeverShownAgain) {
  Open(1, 1);
  ASSERT_TRUE(RunUntil([] { return StepName() == "TutWelcome"; }, 3000)) << "the welcome dialog never showed";
  // The result is ignored on purpose: the freeze may take some frames to set in, and the check
  // below reports it if it never does.
  RunUntil([] { return Time::timeScale() == 0; }, 30);
  EXPECT_EQ(Time::timeScale(), 0) << "a dialog freezes the game";
  const double frozenAt = Time::time();
  // These frames still run the engine; with the time scale at 0 the game clock must give exactly
  // the same value afterwards, hence the comparison without a tolerance.
  for (int i = 0; i < 120; ++i) runner->Frame();
  EXPECT_EQ(Time::time(), frozenAt) << "no game time passes while the dialog waits";

  // A tap beside the target does nothing: only the tap area goes on.
  ASSERT_TRUE(runner->PressButton("Tutorial_1_1/Steps/TutWelcome/Pointer/TapArea"));
  ASSERT_TRUE(RunUntil([] { return StepName() == "TutCheckIn"; }, 2000));
  auto* pointer = Find("Tutorial_1_1/Steps/TutCheckIn/Pointer")->GetComponent<TutorialPointer>();
  ASSERT_NE(pointer, nullptr);
  // The pointer must hold the very object the scene path leads to, not merely one with the same
  // name.
  EXPECT_EQ(pointer->Target(), Find("Reception/CheckInLine"));
  float x, y, w, h;
  EXPECT_TRUE(pointer->HoleRect(x, y, w, h));
  EXPECT_GT(w, 0);
  EXPECT_TRUE(Find("Tutorial_1_1/Steps/TutCheckIn/Pointer/Hand")->activeSelf());

  // The welcome step was dismissed by hand before recording began, so it is entered here. This
  // also keeps back() valid for the first comparison in the loop.
  std::vector<std::string> seen = {"TutWelcome"};
  auto bot = MakeBot("expert", 1);
  runner->driver().SetPlayer(bot.get());
  // Stops as soon as no overlay is running, or after 12000 frames if the tutorial gets stuck; the
  // checks on the step list and on Running() then fail.
  for (int i = 0; i < 60 * 200 && TutorialOverlay::Running() > 0; ++i) {
    runner->Frame();
    // Only a change of name is recorded, and gaps with no step are passed over. A step that came
    // back after another one would be entered twice and break the expected order.
    if (const std::string s = StepName(); !s.empty() && s != seen.back()) seen.push_back(s);
  }
  const std::vector<std::string> expected = {
      "TutWelcome",      "TutCheckIn",  "TutRoom",      "TutWaitOrder", "TutWater", "TutServe", "TutPatience",
      "TutWaitCheckOut", "TutCheckOut", "TutWaitDirty", "TutLinen",     "TutClean", "TutGoal"};
  // The wait for the guest may pass within a frame; every other step is seen in order.
  std::vector<std::string> shown;
  for (const auto& s : seen)
    if (s != "TutWaitGuest") shown.push_back(s);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(TutorialOverlay::Running(), 0) << "the overlay ends after its last step";
  EXPECT_TRUE(DataController::Instance()->HasTutorial(kSceneTutorial11));
  EXPECT_TRUE(DataController::Instance()->HasTutorial(tutorial_keys::MachineIntro(1302)))
      << "the water cooler the tutorial pointed at needs no card";
  // The same bot plays the rest of the level, which shows that the tutorial leaves it in a state
  // that can still be won.
  const LevelResult r = runner->Play(bot.get());
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);

  // A restart on the same save: the level plays without the tutorial.
  Open(1, 1);
  bool shownAgain = false;
  for (int i = 0; i < 60 * 10; ++i) {
    runner->Frame();
    // Accumulated over all 600 frames, so an overlay that shows for a single frame is still
    // caught.
    shownAgain |= TutorialOverlay::Running() > 0;
  }
  EXPECT_FALSE(shownAgain);
}

TEST_F(Tutorials, EventsFireOnTheirOwnTestOnceAndStaySavedAcrossARestart) {
  Open(1, 3);
  auto* bus = MessageManager::Instance();
  ASSERT_NE(bus, nullptr);
  auto* manager = EventManager::Instance();
  // Returns null both for an unknown id and for an event that is not a tutorial, so the assert
  // after the lookups covers both cases.
  auto find = [&](int id) -> TutorialEventBase* {
    for (auto& e : manager->registerEvents)
      if (e && e->id == id) return dynamic_cast<TutorialEventBase*>(e.get());
    return nullptr;
  };
  TutorialEventBase* kebab = find(800201);
  TutorialEventBase* condition0 = find(800400);
  ASSERT_TRUE(kebab && condition0);
  auto* save = DataController::Instance();

  struct Case {
    const char* what;
    TutorialEventBase* event;
    Message message;
    bool fires;
  };
  // The order of the cases matters, because they share the two events and the save. "The kebab
  // again" expects nothing only because the case before it has completed that event, and the
  // refused payloads must come first to show that they do not use it up.
  const std::vector<Case> cases = {
      {"another order", kebab, Message(PellMessageType::OnCustomerOrder, {std::vector<int>{1100}}), false},
      {"a payload of another kind", kebab, Message(PellMessageType::OnCustomerOrder, {std::string("1110")}), false},
      {"no payload", kebab, Message(PellMessageType::OnCustomerOrder), false},
      {"the kebab among the orders", kebab, Message(PellMessageType::OnCustomerOrder, {std::vector<int>{1100, 1110}}),
       true},
      {"the kebab again", kebab, Message(PellMessageType::OnCustomerOrder, {std::vector<int>{1110}}), false},
      {"conditions without 0", condition0, Message(PellMessageType::OnGameStart, {std::vector<int>{1, 2}}), false},
      {"conditions with 0", condition0, Message(PellMessageType::OnGameStart, {std::vector<int>{2, 0}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* before = c.event->lastOverlay();
    bus->SendMessage(c.message);
    runner->Frame();
    // An event counts as fired when its last overlay is a new, non-null object. Comparing with the
    // one from before the message keeps an overlay of an earlier case from counting again.
    EXPECT_EQ(c.event->lastOverlay() != before && c.event->lastOverlay() != nullptr, c.fires);
    if (c.fires) {
      EXPECT_TRUE(save->HasTutorial(c.event->id));
    }
  }
  // The kebab order was sent twice after the refused payloads, so a second entry here would mean
  // that a completed event saves itself again.
  const auto count = std::count(save->gameData->tutorialsData.begin(), save->gameData->tutorialsData.end(), 800201);
  EXPECT_EQ(count, 1) << "stored once";

  Open(1, 3);
  // The event is looked up afresh, since the pointers found earlier belong to the run that the
  // second Open has ended.
  TutorialEventBase* again = nullptr;
  for (auto& e : EventManager::Instance()->registerEvents)
    if (e && e->id == 800201) again = dynamic_cast<TutorialEventBase*>(e.get());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isCompleted) << "loaded as done from the save";
  MessageManager::Instance()->SendMessage(Message(PellMessageType::OnCustomerOrder, {std::vector<int>{1110}}));
  // This event object is new and has never opened an overlay, so null shows that the message was
  // ignored.
  EXPECT_EQ(again->lastOverlay(), nullptr);
}

TEST(TutorialEventList, RefusesBadEntriesAndIdsOutsideItsBand) {
  std::vector<std::string> errors;
  const auto events = TutorialEventList::Parse(R"({"events": [
      {"type": "GamePlayOrderTutorial", "id": 800201, "messageType": "OnCustomerOrder", "orderId": 1110},
      {"type": "GamePlayOrderTutorial", "id": 800201, "messageType": "OnCustomerOrder"},
      {"type": "GamePlayOneTimeTutorial", "id": 7, "messageType": "OnFullHand"},
      {"type": "GamePlayConditionTutorial", "id": 800400, "condition": "zero"},
      {"type": "GamePlaySceneTutorial", "id": 800101, "messageType": "OnNothing"},
      {"type": "Unknown", "id": 800999},
      {"id": 800998},
      "text"]})",
                                               &errors);
  // A field of the wrong kind keeps its default, as everywhere in the tables.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->id, 800201);
  EXPECT_EQ(events[0]->messageType, PellMessageType::OnCustomerOrder);
  // The text "zero" is no number, so the condition stays at its default of 1. The entry is kept
  // and adds no error.
  EXPECT_EQ(dynamic_cast<GamePlayConditionTutorial&>(*events[1]).condition, 1);
  // Eight entries go in and two are kept. The six errors are for the repeated id, the id 7, the
  // unknown message type, the unknown event type, the entry without a type and the bare text.
  EXPECT_EQ(errors.size(), 6u);
  // When the document as a whole is unusable there are no entries to report on, so a single error
  // stands for it. The list is cleared each round to keep the count per text.
  for (const char* text : {"", "[]", "{\"events\": 3}", "{"}) {
    errors.clear();
    EXPECT_TRUE(TutorialEventList::Parse(text, &errors).empty()) << text;
    EXPECT_EQ(errors.size(), 1u) << text;
  }
}

TEST(PassiveHintSwitch, OnlyTheExactValueOneSwitchesItOn) {
  // Values such as "01", " 1" and "1 " would pass if the text were read as a number or trimmed
  // first, so they pin the comparison to the exact string.
  for (const char* off : {"", "0", "10", "11", "01", " 1", "1 ", "true", "yes"})
    EXPECT_FALSE(PassiveTutorialController::RemoteSwitchOn(off)) << '"' << off << '"';
  EXPECT_TRUE(PassiveTutorialController::RemoteSwitchOn("1"));
}

class PassiveHint : public Tutorials {
 protected:
  // Level 1_4 (no machine opens there) with every tutorial done and the hint switched on.
  PassiveTutorialController* Start(int level = 4) {
    Open(1, level);
    CompleteAllTutorialEvents();
    std::vector<PassiveTutorialController*> found;
    // The hint's object is inactive at this point, so the search has to take in inactive objects
    // too.
    runner->engine().Scenes().GetActiveScene()->FindComponents(found, true);
    if (found.empty()) return nullptr;
    GameObject* o = &found.front()->gameObject();
    EXPECT_FALSE(o->activeSelf()) << "with no remote value the hint stays off";
    o->SetActive(true);  // as "tutpassive" = "1" would leave it
    auto* hint = o->GetComponent<PassiveTutorialController>();
    // The instance is tested before Playing(), which uses it without a check.
    RunUntil([] { return GameController::TryInstance() && Playing(); }, 600);
    return hint;
  }
  static bool Playing() { return GameController::Instance()->phase() == GameController::Phase::Playing; }
};

TEST_F(PassiveHint, PointsAfterFourIdleSecondsOfGameTimeAndHidesOnAUsefulAction) {
  PassiveTutorialController* hint = Start();
  ASSERT_NE(hint, nullptr);
  // The limit is 1800 frames, well above the idle time, because the hint also needs a guest it can
  // point at.
  ASSERT_TRUE(RunUntil([&] { return hint->HandShown(); }, 60 * 30)) << "the hint never showed";
  const double shownAt = runner->SessionTime();
  EXPECT_GT(hint->timeStamp, PassiveTutorialController::kIdleSeconds);
  EXPECT_GE(shownAt, PassiveTutorialController::kIdleSeconds) << "not before 4 s of game time";
  EXPECT_EQ(hint->eventName, "check_in");
  ASSERT_NE(hint->target.Get(), nullptr);
  // The hand sits one unit above its target and at a fixed depth of -10, whatever the target's own
  // depth is.
  const Vec3 at = hint->hand->transform.position(), to = hint->target->transform.position();
  // Above the target (a guest may have shuffled a little since).
  EXPECT_NEAR(at.x, to.x, 0.2);
  EXPECT_NEAR(at.y, to.y + 1, 0.2);
  EXPECT_EQ(at.z, -10);

  // The player checks the guest in: the hand goes, and stays away for 4 s of game time.
  ASSERT_TRUE(runner->TapNamed("CheckInLine"));
  runner->Frame();
  EXPECT_FALSE(hint->HandShown());
  const double actedAt = runner->SessionTime();
  // The watch ends 0.2 s before the idle time is up, so a hand that returns right on time does not
  // fail the test. With 4 idle seconds it covers the first 3.8 s after the action.
  while (runner->SessionTime() < actedAt + PassiveTutorialController::kIdleSeconds - 0.2) {
    runner->Frame();
    ASSERT_FALSE(hint->HandShown()) << "shown again " << runner->SessionTime() - actedAt << " s after an action";
  }
}

TEST_F(PassiveHint, PicksTheHighestPriorityHint) {
  PassiveTutorialController* hint = Start();
  ASSERT_NE(hint, nullptr);
  // The first guest at the desk.
  ASSERT_TRUE(RunUntil([] { return CustomerFactory::Instance()->FirstWaitingCustomer() != nullptr; }, 60 * 20));
  runner->Frame();
  std::vector<RestRoom*> rooms;
  // The list may hold empty references and rooms that are not active in this level; only active
  // ones are given states below.
  for (auto& r : hint->restRooms)
    if (r && r->gameObject().activeInHierarchy()) rooms.push_back(r.Get());
  ASSERT_GE(rooms.size(), 2u);
  struct Case {
    const char* what;
    std::vector<RoomState> states;
    const char* eventName;
    std::string target;
  };
  // Each case differs in what is free or dirty while the same guest waits. With no free room the
  // guest cannot be checked in, so the dirty room wins and, without linen in hand, the cupboard is
  // the target. The last case has both, and checking in comes first.
  const std::vector<Case> cases = {
      {"a free room for the waiting guest", {RoomState::Idle, RoomState::Occupied}, "check_in", ""},
      {"every room taken, one dirty, no linen in hand",
       {RoomState::Occupied, RoomState::Dirt},
       "room_dirty",
       "LinenCupboard"},
      {"dirty rooms and a free one", {RoomState::Idle, RoomState::Dirt}, "check_in", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // States are written straight into the rooms, and those beyond the case's list become
    // Occupied, so an extra room cannot add a free or dirty one. No frame runs before FindHint,
    // which leaves the game no chance to change them.
    for (std::size_t i = 0; i < rooms.size(); ++i)
      rooms[i]->state = i < c.states.size() ? c.states[i] : RoomState::Occupied;
    ASSERT_TRUE(hint->FindHint());
    EXPECT_EQ(hint->eventName, c.eventName);
    // An empty target stands for the first waiting guest, who exists only at run time and so
    // cannot be named in the table.
    if (!c.target.empty()) {
      EXPECT_EQ(hint->target.Get(), Find(c.target));
    } else {
      EXPECT_EQ(hint->target.Get(), &CustomerFactory::Instance()->FirstWaitingCustomer()->gameObject());
    }
  }
}

// Only the guided level itself waits for its tutorial's end, not 1_10 (a prefix match
// would), and a replay whose tutorial is done does not wait for ever.
TEST_F(PassiveHint, WaitsForTheTutorialOnlyInTheGuidedLevel) {
  for (int level : {10, 1}) {
    SCOPED_TRACE(level);
    PassiveTutorialController* hint = Start(level);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(runner->engine().Scenes().GetActiveScene()->name(), "Hotel_1_" + std::to_string(level));
    if (level == 10) {
      EXPECT_TRUE(hint->isPlaying) << "plays at once";
    }
    // In level 1 the hint may start a little later, so it gets 180 frames. The tutorial events are
    // already complete, and waiting for an ending that never comes would run into this limit.
    ASSERT_TRUE(RunUntil([&] { return hint->isPlaying; }, 60 * 3)) << "a done tutorial is not waited for";
  }
}

TEST_F(Tutorials, ASceneTutorialMatchesTheWholeSceneName) {
  Open(1, 1);
  CompleteAllTutorialEvents();
  ASSERT_EQ(runner->engine().Scenes().GetActiveScene()->name(), "Hotel_1_1");
  struct Case {
    const char* sceneName;
    bool fires;
  };
  int id = 899000;
  // The active scene is Hotel_1_1. "Hotel_1_" is a prefix of it, "Hotel_1_10" begins with it and
  // "1_1" is its ending, so a prefix or substring match in either direction would fire on one of
  // them. The empty name must not act as a wildcard.
  for (const Case& c : {Case{"Hotel_1_1", true}, Case{"Hotel_1_", false}, Case{"Hotel_1_10", false},
                        Case{"Hotel_11_1", false}, Case{"1_1", false}, Case{"", false}}) {
    SCOPED_TRACE(c.sceneName);
    GamePlaySceneTutorial e;
    // A fresh id for each case, from 899001 up, keeps the entry saved by the first case from
    // answering for the others.
    e.id = ++id;
    e.sceneName = c.sceneName;
    e.Handle(Message(PellMessageType::OnGameStart, {std::vector<int>{}}));
    EXPECT_EQ(e.isCompleted, c.fires);
    EXPECT_EQ(DataController::Instance()->HasTutorial(e.id), c.fires);
  }
}

// Every language has every tutorial text (the cards and dialogs show keys otherwise).
TEST(TutorialTexts, EveryLanguageHasEveryKey) {
  namespace fs = std::filesystem;
  // A missing or broken file gives an empty set, and a key with an empty text is left out, so both
  // turn up as a difference from English.
  auto keys = [](const fs::path& file) {
    std::ifstream in(file);
    const Json doc = Json::parse(in, nullptr, false);
    std::set<std::string> out;
    if (doc.is_object())
      for (const auto& [k, v] : doc.items())
        if (v.is_string() && !v.get<std::string>().empty()) out.insert(k);
    return out;
  };
  const fs::path strings = fs::path(HOTEL_SOURCE_ASSETS) / "strings";
  const auto english = keys(strings / "en" / "tutorials.json");
  // Guards the comparison below: if the English file failed to load, empty sets would match each
  // other.
  EXPECT_GT(english.size(), 40u);
  int languages = 0;
  for (const auto& dir : fs::directory_iterator(strings)) {
    if (!dir.is_directory()) continue;
    ++languages;
    // The sets must be equal, so a key left over in a translation fails as well as a missing one.
    // English is compared with itself here and counted, which is why two languages are the
    // minimum.
    EXPECT_EQ(keys(dir.path() / "tutorials.json"), english) << dir.path().filename();
  }
  EXPECT_GE(languages, 2);
}

// The first second chance comes with its tutorial; when the offer closes (declined here,
// as a player who lets it lapse), the tutorial goes with it and the game is not left frozen.
TEST_F(Tutorials, TheSecondChanceTutorialEndsWithItsOffer) {
  Open(1, 4);
  // The second chance key is not an event id, and its tutorial is still expected to show after
  // this call.
  CompleteAllTutorialEvents();
  // A player that never acts, so the level runs to its offer unaided. It looks through all loaded
  // scenes on every kind of frame, since the tutorial may be up while play is halted.
  class Watcher : public Player {
   public:
    void OnFrame(LevelRunner&) override {}
    void OnAnyFrame(LevelRunner& runner) override {
      for (Scene* scene : runner.engine().Scenes().LoadedScenes())
        if (scene->Find("LevelCanvas/SecondChanceTutorial")) shown = true;
    }
    bool shown = false;
  } watcher;
  const LevelResult r = runner->Play(&watcher);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.retryCount, 1);
  EXPECT_TRUE(watcher.shown) << "the tutorial showed over the first offer";
  EXPECT_TRUE(DataController::Instance()->HasTutorial(tutorial_keys::kSecondChance));
  EXPECT_EQ(TutorialOverlay::Running(), 0);
  EXPECT_EQ(Time::timeScale(), 1) << "the end screens run";
}

TEST_F(Tutorials, UpgradeKeysAreDistinctAndOldSavesStillRead) {
  Open(1, 2);
  auto* save = DataController::Instance();
  auto* hotels = HotelDataController::Instance();
  // Every key the tables can make, against each other and the fixed ones.
  std::vector<int> keys = {tutorial_keys::kSecondChance, tutorial_keys::kReputationNotice,
                           tutorial_keys::kReputationTutorial};
  for (int b = 1000000; b <= 5000000; b += 1000000) keys.push_back(tutorial_keys::Boost(b));
  for (const HotelData& h : hotels->hotelsData) {
    keys.push_back(tutorial_keys::HotelMap(h.id));
    // A table may recommend the same item and level more than once. Collapsing these first keeps a
    // plain repeat from looking like a clash between two keys.
    std::set<std::pair<int, int>> upgrades;
    for (const auto& r : HotelDataController::ParseRecommends(h.upgradeRecommends))
      upgrades.insert({r.itemId, r.itemLevel});
    for (const auto& [item, level] : upgrades) keys.push_back(tutorial_keys::Upgrade(item, level));
    for (const auto& m : h.machines) keys.push_back(tutorial_keys::MachineIntro(m.id));
  }
  // A set drops duplicates, so equal sizes mean that no two keys collide.
  EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size());
  // A key inside the event band could mark an unrelated tutorial event as done.
  for (int id : keys) EXPECT_FALSE(tutorial_keys::IsEventId(id)) << id;

  // 1303 to 3 and 1304 to 2 both summed to 1306 in older saves.
  struct Case {
    const char* what;
    std::vector<int> stored;
    int item, level;
    bool seen;
  };
  // The old format stored item plus level. The sum 1306 fits two upgrades, so it proves neither,
  // while 1302 + 2 = 1304 has a single source and still counts as seen.
  const std::vector<Case> cases = {
      {"nothing stored", {}, 1303, 3, false},
      {"the distinct key", {tutorial_keys::Upgrade(1303, 3)}, 1303, 3, true},
      {"another upgrade's distinct key", {tutorial_keys::Upgrade(1304, 2)}, 1303, 3, false},
      {"an old sum two upgrades share", {1306}, 1303, 3, false},
      {"the same shared sum, the other upgrade", {1306}, 1304, 2, false},
      {"an old sum only this upgrade makes", {1302 + 2}, 1302, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is replaced outright, so no case sees what an earlier one stored.
    save->gameData->tutorialsData = c.stored;
    EXPECT_EQ(tutorial_keys::HasUpgradeTutorial(*save, c.item, c.level), c.seen);
  }
  save->gameData->tutorialsData = {1306};
  tutorial_keys::MarkUpgradeTutorial(*save, 1303, 3);
  tutorial_keys::MarkUpgradeTutorial(*save, 1303, 3);
  EXPECT_EQ(save->gameData->tutorialsData, (std::vector<int>{1306, tutorial_keys::Upgrade(1303, 3)}))
      << "the old entry kept, the new key stored once";
  EXPECT_FALSE(tutorial_keys::HasUpgradeTutorial(*save, 1304, 2)) << "no longer skipped";
}

}  // namespace
}  // namespace hotel::app
