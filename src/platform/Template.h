#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RecordJson.h"

namespace hotel {

class ComponentRegistry;
class TemplateLibrary;

// An object tree described in assets. The prototype is built once and never activated,
// so factories can read its settings; each instance is built anew from the description,
// so its references point into the new copy.
class Template : public Object {
 public:
  Template(std::string name, Json description, TemplateLibrary* library)
      : name_(std::move(name)),
        owner_(std::make_shared<const Json>(std::move(description))),
        description_(owner_.get()),
        library_(library) {}
  // A description inside a larger document that `owner` keeps alive.
  Template(std::string name, std::shared_ptr<const Json> owner, const Json& description, TemplateLibrary* library)
      : name_(std::move(name)), owner_(std::move(owner)), description_(&description), library_(library) {}

  const std::string& name() const { return name_; }
  const Json& description() const { return *description_; }
  // Built on first use; inactive for ever.
  GameObject* prototype();
  // A new, active copy under `parent` (or at the root of the active scene), at `position`.
  GameObject* Instantiate(GameObject* parent, Vec3 position);
  GameObject* Instantiate(Scene& scene, Vec3 position);

 private:
  std::unique_ptr<GameObject> Build();
  std::string name_;
  std::shared_ptr<const Json> owner_;
  const Json* description_;
  TemplateLibrary* library_;
  std::unique_ptr<GameObject> prototype_;
};

// The templates known to the game, by name: from assets/templates/<name>.json or
// registered from a scene file's "templates" section.
class TemplateLibrary : public EngineSystem {
 public:
  static TemplateLibrary* Of(Engine& engine);  // created on first use

  void SetRegistry(const ComponentRegistry* registry) { registry_ = registry; }
  const ComponentRegistry& registry() const;

  Template* Add(const std::string& name, Json description);
  Template* Add(const std::string& name, std::shared_ptr<const Json> owner, const Json& description);
  // Known or loadable from assets; null (logged) when neither.
  Template* Find(const std::string& name);
  // Known already or loadable, without logging when neither.
  bool Knows(const std::string& name) const;
  void Clear() { templates_.clear(); }

 private:
  const ComponentRegistry* registry_ = nullptr;
  std::map<std::string, std::unique_ptr<Template>> templates_;
};

}  // namespace hotel
