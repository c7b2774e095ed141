// Meshes taken from an earlier build or a baked file are the mesh a build makes, and a
// baked file that is damaged or made from other outlines is never taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/NavBake.h"
#include "platform/Log.h"
#include "platform/navigation/NavLayouts.h"
#include "platform/navigation/NavMesh.h"
#include "support/TempDir.h"

namespace hotel {
namespace {

namespace fs = std::filesystem;
using navtest::Rect;
using navtest::UFromBars;

std::vector<Vec2> Path(const NavMesh& mesh, Vec2 from, Vec2 to) {
  std::vector<Vec2> corners;
  EXPECT_TRUE(mesh.FindPath(from, to, &corners));
  return corners;
}

// Outlines no other test builds, so that the process-wide reuse starts empty for them.
std::vector<NavPolygon> Floor(float shift) {
  std::vector<NavPolygon> u = UFromBars();
  for (auto& p : u)
    for (auto& v : p) v.x += shift;
  return u;
}

TEST(NavMeshBake, ReusedAndBakedMeshesAreTheBuiltMesh) {
  test::TempDir dir;
  const auto walkable = Floor(100);
  const std::vector<NavPolygon> obstacles{Rect(104, 0.5f, 105, 1.5f)};
  NavMesh built;
  ASSERT_TRUE(built.Build(walkable, obstacles, {}));
  ASSERT_FALSE(built.Data().empty());
  const auto key = NavMeshBake::InputKey(walkable, obstacles, {});
  std::string error;
  ASSERT_TRUE(NavMeshBake::Write(dir.path() / NavMeshBake::FileName(key), key, built.Data(), &error)) << error;

  NavMesh fromFile;  // first use in this process: read from the folder
  ASSERT_TRUE(fromFile.BuildOrReuse(walkable, obstacles, {}, dir.path()));
  NavMesh reused;  // then from memory, with no folder
  ASSERT_TRUE(reused.BuildOrReuse(walkable, obstacles, {}, {}));
  for (const NavMesh* m : {&fromFile, &reused}) {
    EXPECT_EQ(m->Data(), built.Data());
    EXPECT_EQ(Path(*m, {100.5f, 9}, {109.5f, 9}), Path(built, {100.5f, 9}, {109.5f, 9}));
    EXPECT_EQ(m->Polygons(), built.Polygons());
  }
}

TEST(NavMeshBake, RefusesFilesThatAreDamagedOrOfOtherOutlines) {
  test::TempDir dir;
  const auto walkable = Floor(200);
  NavMesh built;
  ASSERT_TRUE(built.Build(walkable, {}, {}));
  const auto key = NavMeshBake::InputKey(walkable, {}, {});
  const fs::path file = dir.path() / NavMeshBake::FileName(key);
  std::string error;
  ASSERT_TRUE(NavMeshBake::Write(file, key, built.Data(), &error));
  std::vector<unsigned char> data;
  ASSERT_TRUE(NavMeshBake::Read(file, key, &data));
  EXPECT_EQ(data, built.Data());

  const auto otherKey = NavMeshBake::InputKey(Floor(201), {}, {});
  EXPECT_FALSE(NavMeshBake::Read(file, otherKey, &data)) << "made from other outlines";
  NavMeshSettings wider;
  wider.agentRadius = 0.2f;
  EXPECT_FALSE(NavMeshBake::Read(file, NavMeshBake::InputKey(walkable, {}, wider), &data)) << "other settings";

  std::ifstream in(file, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  auto rewrite = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, whole.size() / 2, whole.size() - 1}) {
    rewrite(whole.substr(0, cut));
    EXPECT_FALSE(NavMeshBake::Read(file, key, &data)) << "cut at " << cut;
  }
  std::string flipped = whole;
  flipped[flipped.size() - 40] ^= 0x5a;  // inside the mesh data
  rewrite(flipped);
  EXPECT_FALSE(NavMeshBake::Read(file, key, &data)) << "a changed byte";
  rewrite(whole + "x");
  EXPECT_FALSE(NavMeshBake::Read(file, key, &data)) << "bytes after the end";

  // A damaged file does not stop the level: the mesh is built instead.
  rewrite(flipped);
  NavMesh mesh;
  ASSERT_TRUE(mesh.BuildOrReuse(walkable, {}, {}, dir.path()));
  EXPECT_EQ(mesh.Data(), built.Data());
}

TEST(NavMeshBake, ShippedScenesHaveCurrentBakedMeshes) {
  Log::SetQuiet(true);
  std::vector<std::string> errors;
  const auto plan = app::PlanBakedMeshes(HOTEL_SOURCE_ASSETS, &errors);
  Log::SetQuiet(false);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
  EXPECT_FALSE(plan.empty()) << "the hotels' scenes have navigation surfaces";
  for (const std::string& s : app::StaleBakedMeshes(HOTEL_SOURCE_ASSETS, plan))
    ADD_FAILURE() << s << " (run hotel-navbake)";
}

}  // namespace
}  // namespace hotel
