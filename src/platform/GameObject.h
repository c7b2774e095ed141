#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/TypeIndex.h"

namespace hotel {

class GameObject;
class Scene;

// Position, scale and rotation about the vertical (y) axis, relative to the parent.
class Transform {
 public:
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotationY = 0;  // degrees

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  float rotationY() const;
  // All three in one walk up the parents, for callers that need more than one.
  struct Pose {
    Vec3 position;
    Vec3 scale;
    float rotationY;
  };
  Pose pose() const;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A node of a scene's tree: name, tag, active flag, transform, children, components.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

 private:
  // Read every frame by the walks up the tree and by component lookups: kept together
  // with the transform, ahead of the names, so that they share the object's first lines.
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;

 public:
  Transform transform;

 private:
  std::vector<std::unique_ptr<Component>> components_;

 public:
  std::string name;
  std::string tag = "Untagged";

  bool activeSelf() const { return activeSelf_; }
  // Active itself, all its parents active, and part of a loaded scene.
  bool activeInHierarchy() const;
  void SetActive(bool value);

  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

  // Makes room for this many children, for a parent that children come and go under.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  // Creates a child object (active) under this one.
  GameObject* CreateChild(std::string childName);
  // Takes ownership of a detached tree and attaches it as the last child.
  GameObject* AddChild(std::unique_ptr<GameObject> child);
  // Moves this object under another parent (or to its scene's root when null).
  void SetParent(GameObject* newParent);
  // Detaches this object from its parent or scene and hands over ownership.
  std::unique_ptr<GameObject> Detach();

  // Finds a descendant by a path of child names separated by '/'.
  GameObject* Find(std::string_view path) const;
  std::string Path() const;
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  void AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = ComponentCasts::As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = ComponentCasts::As<T>(c.get())) out.push_back(t);
    return out;
  }
  // Appends instead of returning a new list, so that a caller can reuse its memory.
  // `out` may hold weak references (Ref<T>) as well as pointers.
  template <class T, class Out>
  void GetComponents(std::vector<Out>& out) const {
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = ComponentCasts::As<T>(c.get())) out.emplace_back(t);
  }
  // Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && scene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && scene_ && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyQueued() const { return destroyQueued_; }

  // Objects made and freed so far in this process: a frame that changes either is not
  // a steady one (building an object is new memory).
  static std::uint64_t MadeCount() { return made_; }
  static std::uint64_t FreedCount() { return freed_; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;
  void SetSceneRecursive(Scene* s);
  // Brings every component's hook state in line with the current activation.
  void RefreshActivation();
  void DeliverDestroy();
  void RemoveComponent(Component* c);

  static inline std::uint64_t made_ = 0;
  static inline std::uint64_t freed_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace hotel
