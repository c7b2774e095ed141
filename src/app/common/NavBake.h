#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hotel::app {

// One navigation mesh file the shipped scenes need.
struct BakedMesh {
  std::string fileName;              // under the assets' navmesh folder
  std::vector<std::string> scenes;   // the scenes whose surface it serves
  std::vector<unsigned char> input;  // the outlines and settings it is built from
  std::vector<unsigned char> data;   // the built mesh
};

// Builds the mesh of every navigation surface of every scene under `assets` (scene
// files and the levels' scenes), one entry per distinct set of outlines.
std::vector<BakedMesh> PlanBakedMeshes(const std::filesystem::path& assets, std::vector<std::string>* errors);

// What differs between the plan and the folder: files missing or not matching, and
// files nobody needs. Empty when the baked meshes are current.
std::vector<std::string> StaleBakedMeshes(const std::filesystem::path& assets, const std::vector<BakedMesh>& plan);

// Writes the plan's files and removes the unneeded ones.
bool WriteBakedMeshes(const std::filesystem::path& assets, const std::vector<BakedMesh>& plan, std::string* error);

}  // namespace hotel::app
