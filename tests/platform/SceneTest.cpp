/*
 * Loads and unloads scenes frame by frame and checks which components wake, survive or are
 * destroyed, and in what order. The fixture installs a builder that fills each scene according to
 * its name, and the components it adds write their life-cycle calls into the shared journal j.
 * Tests start an operation, step frames until it finishes, then compare the lines they take from
 * the journal. Lines from setup must be taken first, or they would mix with those of the step
 * under test.
 */
#include <gtest/gtest.h>

#include "platform/Singleton.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

struct Marker : Component {
  Journal* j = nullptr;
  std::string label;
  Marker(Journal* jj, std::string l) : j(jj), label(std::move(l)) {}
  void Awake() override { j->Add(label + " awake"); }
  void OnDestroy() override { j->Add(label + " destroyed"); }
};

class Keeper : public Singleton<Keeper> {
 public:
  Journal* j = nullptr;
  std::string label;
  // The flag is set in the constructor, so it already holds when OnRegistration and Awake run.
  Keeper(Journal* jj, std::string l) : j(jj), label(std::move(l)) { keepAcrossScenes = true; }
  void OnRegistration() override { j->Add(label + " registered"); }
  void Awake() override { j->Add(label + " awake"); }
  void OnDestroy() override { j->Add(label + " destroyed"); }
};

class Scenes : public WorldTest {
 protected:
  Scenes() {
    // The lambda captures this, so each later load reads the fixture's current journal and
    // counter. Loading "Lobby" creates "LobbyRoot" with a marker labelled "Lobby".
    engine.Scenes().SetBuilder([this](const std::string& name, Scene& s) {
      // Refusing before any object is created leaves a failed load with nothing to wake or
      // destroy.
      if (name == "Broken") return false;
      s.CreateObject(name + "Root")->AddComponent<Marker>(&j, name);
      if (name == "WithKeeper") {
        auto* o = s.CreateObject("Keeper");
        // The number counts builds, not surviving keepers: a second load labels its copy
        // "keeper:2", so any call that copy received would stand out in the journal.
        o->AddComponent<Keeper>(&j, "keeper:" + std::to_string(++keepers));
      }
      return true;
    });
  }
  int keepers = 0;
};

TEST_F(Scenes, LoadTakesSeveralFramesWithProgressAndReplacesTheOldScene) {
  scene->CreateObject("old")->AddComponent<Marker>(&j, "old");
  // Drops "old awake", so the empty-journal check after the first frame sees only what the load
  // itself wrote.
  j.Take();
  auto op = engine.Scenes().LoadSceneAsync("Lobby");
  EXPECT_EQ(op->progress, 0.f);
  Frames(1);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(j.lines.empty()) << "built but not yet alive";
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(j.Take(), (Lines{"old destroyed", "Lobby awake"}));
  ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
  EXPECT_EQ(engine.Scenes().GetActiveScene()->name(), "Lobby");
  EXPECT_EQ(engine.Scenes().GetSceneByName("Test"), nullptr);
}

TEST_F(Scenes, AdditiveLoadsKeepOthersAndUnloadRemovesOne) {
  auto op = engine.Scenes().LoadSceneAsync("Loading", LoadSceneMode::Additive);
  Frames(2);
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(engine.Scenes().GetActiveScene(), scene) << "the first scene stays active";
  EXPECT_NE(engine.Scenes().Find("LoadingRoot"), nullptr);
  j.Take();
  auto un = engine.Scenes().UnloadSceneAsync("Loading");
  // An unload is done after one frame, while a load needs two.
  Frames(1);
  EXPECT_TRUE(un->isDone);
  EXPECT_EQ(j.Take(), (Lines{"Loading destroyed"}));
  EXPECT_EQ(engine.Scenes().Find("LoadingRoot"), nullptr);
}

TEST_F(Scenes, AFailedBuildReportsFailureAndKeepsTheCurrentScene) {
  auto op = engine.Scenes().LoadSceneAsync("Broken");
  Frames(2);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(engine.Scenes().GetActiveScene(), scene);
}

TEST_F(Scenes, KeptSingletonsSurviveLoadsAndLaterCopiesAreDestroyed) {
  EXPECT_EQ(Keeper::TryInstance(), nullptr);
  engine.Scenes().LoadSceneAsync("WithKeeper");
  Frames(2);
  // Registration comes before any other code of the scene's components.
  EXPECT_EQ(j.Take(), (Lines{"keeper:1 registered", "WithKeeper awake", "keeper:1 awake"}));
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  engine.Scenes().LoadSceneAsync("WithKeeper");
  Frames(2);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(j.Take(), (Lines{"WithKeeper destroyed", "WithKeeper awake"})) << "the second copy runs no code";
  // The keeper was created in the loaded scene but now belongs to the persistent one, so replacing
  // "WithKeeper" did not destroy it.
  EXPECT_EQ(first->gameObject().scene(), &engine.Scenes().PersistentScene());
}

TEST_F(Scenes, AccessorLogsAndGivesNullWithoutAnInstance) {
  std::vector<std::string> errors;
  auto old = Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  EXPECT_EQ(Keeper::Instance(), nullptr);
  // The sink refers to the local errors vector, so it must be replaced before the test returns.
  // The check above is an EXPECT, which lets the test reach this line even when it fails.
  Log::SetSink(old);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Scenes, SingletonAddedAtRunTimeRegistersBeforeAwake) {
  Make("k")->AddComponent<Keeper>(&j, "late");
  EXPECT_EQ(j.Take(), (Lines{"late registered", "late awake"}));
  Destroy(&Keeper::Instance()->gameObject());
  Frames(1);
  EXPECT_EQ(Keeper::TryInstance(), nullptr);
}

}  // namespace
}  // namespace hotel::test
