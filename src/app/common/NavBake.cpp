/*
 * Works out which navigation mesh files the scenes need and compares or syncs the baked folder
 * with that plan. PlanBakedMeshes builds each scene in an engine of its own and bakes one mesh per
 * distinct input; the other two functions take its plan. Both match files by name, and the name is
 * derived from the input.
 */
#include "app/common/NavBake.h"

#include <algorithm>
#include <regex>
#include <set>

#include "content/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel::app {
namespace fs = std::filesystem;

namespace {

// Collects names in a set, which drops duplicates and sorts them, so the plan does not depend on
// the order the folder lists its files. A level file such as level_1_5.json gives Hotel_1_5. A
// folder that cannot be read adds no names.
std::vector<std::string> SceneNames(const fs::path& assets) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(assets / "scenes", ec))
    if (e.path().extension() == ".json") names.insert(e.path().stem().string());
  static const std::regex kLevelFile(R"(level_(\d+)_(\d+)\.json)");
  for (const auto& e : fs::directory_iterator(assets / "LevelsData", ec)) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (std::regex_match(file, m, kLevelFile)) names.insert("Hotel_" + m[1].str() + "_" + m[2].str());
  }
  return {names.begin(), names.end()};
}

}  // namespace

std::vector<BakedMesh> PlanBakedMeshes(const fs::path& assets, std::vector<std::string>* errors) {
  std::vector<BakedMesh> plan;
  EngineOptions options;
  options.assetsDir = assets;
  Engine engine(options);
  SceneLoader::Install(engine);
  for (const std::string& name : SceneNames(assets)) {
    std::vector<std::string> composeErrors;
    if (SceneLoader::Compose(name, &composeErrors).is_null()) continue;  // a level of no hotel layout
    // Built but never loaded: nothing wakes, the surfaces only give their outlines.
    Scene scene(name);
    if (!SceneLoader::Build(name, scene)) {
      if (errors) errors->push_back("scene '" + name + "' could not be built");
      continue;
    }
    std::vector<NavMeshSurface*> surfaces;
    scene.FindComponents(surfaces, true);
    for (NavMeshSurface* surface : surfaces) {
      std::vector<NavPolygon> walkable, obstacles;
      NavMeshSettings settings;
      surface->WorldOutlines(&walkable, &obstacles, &settings);
      std::vector<unsigned char> input = NavMeshBake::InputKey(walkable, obstacles, settings);
      // Surfaces with the same outlines and settings share one entry, which gathers the names of
      // their scenes. A scene with two such surfaces is listed twice.
      auto known = std::find_if(plan.begin(), plan.end(), [&](const BakedMesh& b) { return b.input == input; });
      if (known != plan.end()) {
        known->scenes.push_back(name);
        continue;
      }
      NavMesh mesh;
      std::string why;
      // A failed mesh does not enter the plan, so another surface with the same input is tried and
      // reported again.
      if (!mesh.Build(walkable, obstacles, settings, &why)) {
        if (errors) errors->push_back("scene '" + name + "': " + why);
        continue;
      }
      // Braces evaluate from left to right, so the file name is made from the input before the
      // input is moved away.
      plan.push_back({NavMeshBake::FileName(input), {name}, std::move(input), mesh.Data()});
    }
  }
  return plan;
}

// Reports a planned file that cannot be read for its input, one whose bytes differ from the fresh
// mesh, and any .navmesh file outside the plan. Files with other extensions are ignored.
std::vector<std::string> StaleBakedMeshes(const fs::path& assets, const std::vector<BakedMesh>& plan) {
  std::vector<std::string> stale;
  const fs::path folder = NavMeshSurface::BakedFolder(assets);
  std::set<std::string> wanted;
  for (const BakedMesh& b : plan) {
    wanted.insert(b.fileName);
    std::vector<unsigned char> data;
    if (!NavMeshBake::Read(folder / b.fileName, b.input, &data))
      stale.push_back(b.fileName + " is missing or unreadable");
    else if (data != b.data)
      stale.push_back(b.fileName + " holds another mesh than a build makes now");
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".navmesh" && !wanted.count(e.path().filename().string()))
      stale.push_back(e.path().filename().string() + " is needed by no scene");
  return stale;
}

// Writes everything before it removes anything: a failed write returns at once, with the unneeded
// files still in place.
bool WriteBakedMeshes(const fs::path& assets, const std::vector<BakedMesh>& plan, std::string* error) {
  const fs::path folder = NavMeshSurface::BakedFolder(assets);
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::set<std::string> wanted;
  for (const BakedMesh& b : plan) {
    wanted.insert(b.fileName);
    if (!NavMeshBake::Write(folder / b.fileName, b.input, b.data, error)) return false;
  }
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".navmesh" && !wanted.count(e.path().filename().string())) fs::remove(e.path(), ec);
  return true;
}

}  // namespace hotel::app
