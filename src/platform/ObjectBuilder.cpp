/*
 * Builds game objects from JSON descriptions in two passes. Make creates the objects recursively,
 * attaches their components and queues each component in pending_ with the JSON that holds its
 * fields. ApplyFields then fills in the fields once the objects exist, so a path may name an
 * object described later. The queue holds bare pointers to components and JSON, so both must stay
 * alive until ApplyFields has emptied it. Problems are gathered in errors_, and the part concerned
 * is left out while the rest is still built.
 */
#include "platform/ObjectBuilder.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Singleton.h"
#include "platform/Template.h"

namespace hotel {
namespace {

constexpr int kMaxDepth = 64;  // guards against templates that include themselves

class BuildContext : public JsonReadContext {
 public:
  BuildContext(GameObject* root, Scene* scene, TemplateLibrary* templates)
      : root_(root), scene_(scene), templates_(templates) {}
  // Nearest first: the template instance or tree being built, then the whole scene.
  Object* ResolveObjectPath(std::string_view path) const override {
    if (root_) {
      if (path.empty() || path == ".") return root_;
      if (auto* o = root_->Find(path)) return o;
      // A path may also start with the root's own name: under a root called "Lamp", "Lamp/Bulb" is
      // looked up again as "Bulb", and "Lamp" alone is the root.
      const auto slash = path.find('/');
      if (path.substr(0, slash) == root_->name) {
        if (slash == std::string_view::npos) return root_;
        if (auto* o = root_->Find(path.substr(slash + 1))) return o;
      }
    }
    return scene_ ? scene_->Find(path) : nullptr;
  }
  Object* ResolveAsset(std::string_view name) const override {
    return templates_ ? templates_->Find(std::string(name)) : nullptr;
  }

 private:
  GameObject* root_;
  Scene* scene_;
  TemplateLibrary* templates_;
};

// A key that is absent leaves its value alone, so a template instance keeps the template's
// transform except where its own description changes it.
void ReadTransform(const Json& d, GameObject& o) {
  if (auto it = d.find("position"); it != d.end()) FromJsonValue(*it, o.transform.localPosition);
  if (auto it = d.find("scale"); it != d.end()) FromJsonValue(*it, o.transform.localScale);
  if (auto it = d.find("rotation"); it != d.end() && it->is_number()) o.transform.localRotationY = it->get<float>();
}

}  // namespace

// Makes one object with its children and queues their fields. `root` is where object paths start;
// null makes the new object its own starting point. A null result means the object was left out
// and the reason counted or recorded.
std::unique_ptr<GameObject> ObjectBuilder::Make(const Json& d, GameObject* root, int depth) {
  if (!d.is_object()) {
    errors_.push_back("an object description is not a JSON object");
    return nullptr;
  }
  if (depth > kMaxDepth) {
    errors_.push_back("objects nest too deeply (a template that includes itself?)");
    return nullptr;
  }
  // Depth alone does not bound a template that includes itself twice: each level doubles.
  if (built_ >= kMaxObjects) {
    // The count goes one past the limit on the first refusal, so the message is added once however
    // many objects follow.
    if (built_++ == kMaxObjects)
      errors_.push_back("more than " + std::to_string(kMaxObjects) + " objects in one build; the rest are left out");
    return nullptr;
  }
  ++built_;
  std::unique_ptr<GameObject> obj;
  GameObject* ownRoot = root;
  if (auto t = d.find("template"); t != d.end()) {
    Template* tpl = t->is_string() && templates_ ? templates_->Find(t->get_ref<const std::string&>()) : nullptr;
    if (!tpl) {
      errors_.push_back("unknown template " + t->dump());
      return nullptr;
    }
    // The null root makes paths inside the template resolve within this instance. The instance's
    // own name, transform, components and children are then put on the same object.
    obj = Make(tpl->description(), nullptr, depth + 1);
    if (!obj) return nullptr;
    ownRoot = obj.get();
    // Overrides of the template's component fields, applied after its own.
    if (auto set = d.find("set"); set != d.end() && set->is_object()) {
      for (auto& [type, fields] : set->items()) {
        bool found = false;
        const auto* entry = registry_.Find(type);
        // Only the first component of the type receives the overrides. They go into the queue
        // behind the template's entries, which is why their values win.
        for (auto& c : obj->components()) {
          if (!entry) break;
          if (!entry->isType(*c)) continue;
          pending_.push_back({c.get(), entry, &fields, ownRoot});
          found = true;
          break;
        }
        if (!found) errors_.push_back("override for a component the template lacks: " + type);
      }
    }
  } else {
    obj = std::make_unique<GameObject>();
    if (!root) ownRoot = obj.get();
  }
  if (auto it = d.find("name"); it != d.end() && it->is_string()) obj->name = it->get_ref<const std::string&>();
  if (auto it = d.find("tag"); it != d.end() && it->is_string()) obj->tag = it->get_ref<const std::string&>();
  if (auto it = d.find("active"); it != d.end() && it->is_boolean()) obj->SetActive(it->get<bool>());
  ReadTransform(d, *obj);

  if (auto comps = d.find("components"); comps != d.end()) {
    if (!comps->is_array()) errors_.push_back(obj->name + ": components must be an array");
    else
      for (const auto& c : *comps) {
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          errors_.push_back(obj->name + ": a component without a type");
          continue;
        }
        const auto& typeName = type->get_ref<const std::string&>();
        const auto* entry = registry_.Find(typeName);
        if (!entry) {
          errors_.push_back(obj->name + ": unknown component type " + typeName);
          continue;
        }
        auto component = entry->create();
        Component* raw = component.get();
        obj->AttachComponent(std::move(component));
        // The component stays at its address when its owning pointer moves, so `raw` remains
        // usable in the second pass.
        pending_.push_back({raw, entry, &c, ownRoot});
      }
  }
  if (auto kids = d.find("children"); kids != d.end()) {
    if (!kids->is_array()) errors_.push_back(obj->name + ": children must be an array");
    else
      for (const auto& k : *kids)
        if (auto child = Make(k, ownRoot, depth + 1)) obj->AddChild(std::move(child));
  }
  return obj;
}

void ObjectBuilder::ApplyFields(GameObject* treeRoot, Scene* scene) {
  for (auto& p : pending_) {
    const Json& fields = *p.fields;
    BuildContext ctx(p.root ? p.root : treeRoot, scene, templates_);
    JsonReadReport report;
    // A description may give only some fields, as overrides typically do, so an absent one is not
    // a problem to list.
    report.listMissing = false;
    p.entry->apply(*p.component, fields, &ctx, &report);
    for (const auto& field : report.failed) {
      // The report names a nested field by its path; "slots[2].x" is cut to "slots" to find the
      // value to quote, of which at most 80 characters are shown.
      const auto it = fields.find(field.substr(0, field.find_first_of(".[")));
      const auto type = fields.find("type");
      const std::string kind = type != fields.end() && type->is_string() ? type->get<std::string>() : "component";
      errors_.push_back(p.component->gameObject().name + ": " + kind + "." + field + " has an unusable value" +
                        (it != fields.end() ? " " + it->dump().substr(0, 80) : std::string()));
    }
    // The keep-across-scenes setting belongs to every singleton, whatever its own fields.
    if (auto* single = dynamic_cast<SingletonBase*>(p.component))
      if (auto k = fields.find("keepAcrossScenes"); k != fields.end() && k->is_boolean())
        single->keepAcrossScenes = k->get<bool>();
  }
  pending_.clear();
}

// There is no scene to fall back on here, so a path that leads out of the tree resolves to null.
std::unique_ptr<GameObject> ObjectBuilder::BuildTree(const Json& description) {
  auto root = Make(description, nullptr, 0);
  if (root) ApplyFields(root.get(), nullptr);
  pending_.clear();
  return root;
}

// False means only that `roots` is not an array; objects that could not be built show up in
// errors_ alone.
bool ObjectBuilder::BuildScene(const Json& roots, Scene& scene) {
  if (!roots.is_array()) {
    errors_.push_back("a scene's objects must be an array");
    return false;
  }
  std::vector<std::unique_ptr<GameObject>> built;
  for (const auto& d : roots) {
    auto obj = Make(d, nullptr, 0);
    if (obj) built.push_back(std::move(obj));
  }
  // Every root joins the scene before any field is applied, so a component in the first root can
  // refer to an object in the last.
  for (auto& b : built) scene.AddRoot(std::move(b));
  ApplyFields(nullptr, &scene);
  return true;
}

}  // namespace hotel
