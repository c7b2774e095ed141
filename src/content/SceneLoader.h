#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/RecordJson.h"

namespace hotel {

class Engine;
class Scene;

// Builds scenes from assets/scenes/<name>.json:
//   {"base": "Hotel_1",                       optional: start from another scene file
//    "templates": {"Name": {description}},     registered with the template library
//    "objects": [descriptions],                appended to the base's objects
//    "overrides": {"Path/To/Object": {"active", "position", "set": {"Type": {fields}}, ...}}}
// A level scene "Hotel_C_L" without a file of its own is its hotel's layout "Hotel_C".
class SceneLoader {
 public:
  // Makes this loader the engine's scene builder and registers every component type.
  static void Install(Engine& engine);
  static bool Build(const std::string& name, Scene& scene);
  // The fully composed description of a scene (base, objects, overrides), or null JSON.
  static Json Compose(const std::string& name, std::vector<std::string>* errors);
  // The same, shared: composed once per process and kept while its files read the same,
  // so building a scene again parses nothing. Null when there is no such scene.
  static std::shared_ptr<const Json> ComposeShared(const std::string& name, std::vector<std::string>* errors);
  // Drops what ComposeShared kept (benchmarks of a fresh process).
  static void ForgetComposed();
};

}  // namespace hotel
