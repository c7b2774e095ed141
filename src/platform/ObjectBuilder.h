#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/RecordJson.h"

namespace hotel {

class Scene;
class TemplateLibrary;

// Builds object trees from their description:
//   {"name", "tag", "active", "position": [x,y,z], "scale": [x,y,z], "rotation",
//    "components": [{"type": "Name", ...fields}], "children": [...],
//    "template": "Name" (build that template here; "set": {"Type": {fields}} overrides)}
// Objects are made first and fields set afterwards, so a reference may name any object
// being built by its path: first from the nearest template instance or tree root (".",
// "Child/Grandchild", or starting with the root's own name), then from the scene (the
// first segment names a root object). Unknown component types and bad
// values are reported in `errors` and skipped: a damaged description still builds.
class ObjectBuilder {
 public:
  // The most objects one build makes (a whole hotel scene is a few thousand).
  static constexpr std::size_t kMaxObjects = 100000;

  ObjectBuilder(const ComponentRegistry& registry, TemplateLibrary* templates)
      : registry_(registry), templates_(templates) {}

  // A detached tree (no hooks run until it is attached to a loaded scene).
  std::unique_ptr<GameObject> BuildTree(const Json& description);
  // Every description of `roots` as a root object of `scene`.
  bool BuildScene(const Json& roots, Scene& scene);

  const std::vector<std::string>& errors() const { return errors_; }

 private:
  struct Pending {
    Component* component;
    const ComponentRegistry::Entry* entry;
    const Json* fields;  // inside the description being built, which outlives the build
    GameObject* root;
  };
  std::unique_ptr<GameObject> Make(const Json& d, GameObject* root, int depth);
  void ApplyFields(GameObject* treeRoot, Scene* scene);

  const ComponentRegistry& registry_;
  TemplateLibrary* templates_;
  std::vector<Pending> pending_;
  std::vector<std::string> errors_;
  std::size_t built_ = 0;
};

}  // namespace hotel
