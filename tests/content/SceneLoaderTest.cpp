/*
 * Tests how SceneLoader turns the JSON files under an assets folder's "scenes" directory into one
 * scene document. The fixture writes files into a temporary folder and Start() creates an Engine
 * with that folder as its assets, which has to happen before Compose is called. Compose returns
 * the merged document, or null when there is no usable scene, and adds messages to the error list
 * if it is given one. The cases cover merging a level with its layout, reading changed files
 * again, and refusing missing, circular, misshapen or too deeply nested ones.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

class SceneFiles : public ::testing::Test {
 protected:
  // Creating a directory that exists does nothing, so files can be written and overwritten at any
  // time. The temporary stream closes at the end of the statement, and a Compose right after it
  // sees the whole text.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / (name + ".json")) << text;
  }
  TempDir dir;
  // Declared after the folder and therefore destroyed before it, so the engine is gone when its
  // assets are deleted.
  std::unique_ptr<Engine> engine;
  void Start() { engine = std::make_unique<Engine>(EngineOptions{1, dir.path(), {}}); }
};

TEST_F(SceneFiles, ALevelUsesItsHotelLayoutAndItsOwnOverrides) {
  Write("Hotel_1", R"({
    "templates": {"Guest": {"name": "Guest"}},
    "objects": [
      {"name": "Reception", "children": [{"name": "CheckInLine", "components": [{"type": "Line", "width": 2}]}]},
      {"name": "Grill", "template": "Machine"}
    ]})");
  Write("Hotel_1_3", R"({
    "base": "Hotel_1",
    "objects": [{"name": "Extra"}],
    "overrides": {
      "Reception/CheckInLine": {"position": [1, 2, 0], "set": {"Line": {"width": 3}}},
      "Grill": {"set": {"Machine": {"id": 1303}}},
      "Nowhere": {"active": false}
    }})");
  Start();
  std::vector<std::string> errors;
  Json own = SceneLoader::Compose("Hotel_1_3", &errors);
  ASSERT_TRUE(own.is_object());
  // The two objects of the base come first and the level's own "Extra" is appended, which makes
  // three.
  ASSERT_EQ(own["objects"].size(), 3u);
  const Json& line = own["objects"][0]["children"][0];
  // Override keys are object names joined by slashes from the root, here Reception and its child
  // CheckInLine.
  EXPECT_EQ(line["position"], Json::parse("[1,2,0]"));
  // This object lists its components itself, so the override changes width 2 to 3 in place. Grill
  // comes from a template, so its values stay under "set" in the composed document.
  EXPECT_EQ(line["components"][0]["width"], 3);
  EXPECT_EQ(own["objects"][1]["set"]["Machine"]["id"], 1303) << "template instances take overrides through set";
  EXPECT_TRUE(own["templates"].contains("Guest"));
  // An override for a path that does not exist adds one message and the rest of the scene is still
  // composed.
  ASSERT_EQ(errors.size(), 1u) << "the unknown path is reported";

  Json layout = SceneLoader::Compose("Hotel_1_7", nullptr);
  ASSERT_TRUE(layout.is_object()) << "a level without a file of its own uses the layout";
  // The width is 2 again: the override for Hotel_1_3 must not have changed the layout that other
  // levels share.
  EXPECT_EQ(layout["objects"][0]["children"][0]["components"][0]["width"], 2);
}

TEST_F(SceneFiles, ScenesBuiltAgainFollowTheirFilesAsTheyAreNow) {
  Start();
  // Asked for before any file exists, so that the check further down proves a missing file is not
  // remembered as missing.
  EXPECT_TRUE(SceneLoader::Compose("Hotel_1_2", nullptr).is_null());
  Write("Hotel_1", R"({"objects": [{"name": "Reception"}]})");
  Write("Hotel_1_2", R"({"base": "Hotel_1", "objects": [{"name": "Extra"}]})");
  auto names = [](const std::string& scene) {
    Json doc = SceneLoader::Compose(scene, nullptr);
    std::vector<std::string> out;
    if (doc.is_object())
      for (const auto& o : doc["objects"]) out.push_back(o.value("name", ""));
    return out;
  };
  EXPECT_EQ(names("Hotel_1_2"), (std::vector<std::string>{"Reception", "Extra"})) << "a file that was missing is read";
  EXPECT_EQ(names("Hotel_1_2"), (std::vector<std::string>{"Reception", "Extra"}));
  // Only the base changes here, not the file of the scene that is asked for. The loader has to
  // notice changes along the whole chain of bases.
  Write("Hotel_1", R"({"objects": [{"name": "Lobby"}]})");
  EXPECT_EQ(names("Hotel_1_2"), (std::vector<std::string>{"Lobby", "Extra"})) << "a changed base is read again";

  // Another assets folder with a scene of the same name gives that folder's scene.
  TempDir other;
  std::filesystem::create_directories(other.path() / "scenes");
  std::ofstream(other.path() / "scenes" / "Hotel_1_2.json") << R"({"objects": [{"name": "Elsewhere"}]})";
  // The old engine is destroyed first. Assigning the new one directly would construct it while the
  // old one still existed.
  engine.reset();
  engine = std::make_unique<Engine>(EngineOptions{1, other.path(), {}});
  EXPECT_EQ(names("Hotel_1_2"), (std::vector<std::string>{"Elsewhere"}));
  Scene scene("Hotel_1_2");
  ASSERT_TRUE(SceneLoader::Build("Hotel_1_2", scene));
  EXPECT_NE(scene.Find("Elsewhere"), nullptr);
}

TEST_F(SceneFiles, MissingDamagedOrCircularFilesGiveNoScene) {
  Write("Broken", "{not json");
  Write("LoopA", R"({"base": "LoopB"})");
  Write("LoopB", R"({"base": "LoopA"})");
  Write("Orphan", R"({"base": "Gone"})");
  Start();
  // In order: no such file, bad syntax, two files that are each other's base, a base that is
  // missing, a level whose hotel has no layout to fall back on, and a name that points outside the
  // scenes folder.
  for (const char* name : {"Nope", "Broken", "LoopA", "Orphan", "Hotel_9_1", "../etc/passwd"}) {
    std::vector<std::string> errors;
    EXPECT_TRUE(SceneLoader::Compose(name, &errors).is_null()) << name;
  }
}

// Files of the right syntax but the wrong shape, or nested past any real scene.
TEST_F(SceneFiles, DeepOrMisshapenFilesGiveAnErrorNotACrash) {
  // 200000 nested arrays could exhaust the stack of code that recurses once per level, so the
  // loader must refuse the file for its depth.
  Write("Deep", R"({"objects": [)" + std::string(200000, '[') + std::string(200000, ']') + "]}");
  Write("Layout", R"({"objects": [{"name": 5}, {"name": "Desk"}]})");
  Write("BadBase", R"({"base": 7})");
  Write("BadOverride", R"({"base": "Layout", "overrides": {"Desk": {"set": {"Clock": 3}, "template": 1}}})");
  Write("BadSet", R"({"base": "Layout", "overrides": {"Desk": {"template": "T", "set": {"Clock": {"x": 1}}}}})");
  Start();
  for (const char* name : {"Deep", "BadBase", "BadOverride", "BadSet"}) {
    std::vector<std::string> errors;
    const Json doc = SceneLoader::Compose(name, &errors);
    // Deep must give null and a message about nesting. For the others the result is left open:
    // they must come back without a crash as a document that can be written out, which visits the
    // values in it.
    if (std::string_view(name) == "Deep") {
      EXPECT_TRUE(doc.is_null());
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find("nests deeper"), std::string::npos) << errors[0];
    }
    (void)doc.dump();
  }
}

}  // namespace
}  // namespace hotel::test
