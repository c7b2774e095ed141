// hotel-navbake: bakes the navigation meshes of the shipped scenes into the assets, so
// that a level starts without building its mesh; --check only says whether they are current.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/NavBake.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
  std::filesystem::path assets = HOTEL_SOURCE_ASSETS;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") check = true;
    else if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else {
      std::fprintf(stderr, "usage: hotel-navbake [--assets DIR] [--check]\n");
      return 2;
    }
  }
  hotel::Log::SetQuiet(true);
  std::vector<std::string> errors;
  const auto plan = hotel::app::PlanBakedMeshes(assets, &errors);
  for (const auto& e : errors) std::fprintf(stderr, "hotel-navbake: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  if (check) {
    const auto stale = hotel::app::StaleBakedMeshes(assets, plan);
    for (const auto& s : stale) std::fprintf(stderr, "hotel-navbake: %s\n", s.c_str());
    if (!stale.empty()) std::fprintf(stderr, "hotel-navbake: run hotel-navbake to bake them again\n");
    return stale.empty() ? 0 : 1;
  }
  std::string error;
  if (!hotel::app::WriteBakedMeshes(assets, plan, &error)) {
    std::fprintf(stderr, "hotel-navbake: %s\n", error.c_str());
    return 1;
  }
  for (const auto& b : plan)
    std::printf("%s (%zu bytes): %zu scenes\n", b.fileName.c_str(), b.data.size(), b.scenes.size());
  return 0;
}
