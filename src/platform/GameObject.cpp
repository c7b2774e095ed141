/*
 * Parents own their children here, and every change of activation, parent or lifetime ends up as
 * hook calls on components. World poses are not stored: they are worked out from local values by
 * walking up the parents. Changes set flags and links first and then call RefreshActivation, which
 * compares each component's recorded hook state with the wanted one and calls just the hooks that
 * are due. The engine holds the enabled components and their routines, so a component is taken off
 * both before it is freed.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hotel {

// ---- Transform ----

Transform* Transform::parent() const { return owner_ && owner_->parent() ? &owner_->parent()->transform : nullptr; }

namespace {
// A positive angle turns +z towards +x: at 90 degrees (0,0,1) becomes (1,0,0).
Vec3 RotateY(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 3.14159265358979f / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
}  // namespace

// One walk of the chain, from the root down: a parent's pose is worked out once for
// everything below it (the arithmetic is that of the nested definition).
Transform::Pose Transform::pose() const {
  // The offset is scaled before it is turned. With a parent at (10,0,0), scale 2 and 90 degrees, a
  // child at local (0,0,3) goes to (0,0,6), then (6,0,0), and ends at (16,0,0).
  auto below = [](const Pose& up, const Transform& c) {
    return Pose{up.position + RotateY(c.localPosition.Scaled(up.scale), up.rotationY), c.localScale.Scaled(up.scale),
                c.localRotationY + up.rotationY};
  };
  // Adding 0.f matches what rotationY() does at a root, where it turns a negative zero into a
  // positive one.
  auto root = [](const Transform& r) { return Pose{r.localPosition, r.localScale, r.localRotationY + 0.f}; };
  const Transform* p = parent();
  if (!p) return root(*this);
  if (!p->parent()) return below(root(*p), *this);  // the usual depth
  constexpr std::size_t kDepth = 16;
  const Transform* chain[kDepth];
  std::size_t n = 0;
  const Transform* t = this;
  // The chain runs from this transform upwards, so its last entry is the topmost. In a tree 20
  // levels deep it takes 16, and `t` is left on the 17th for a nested call.
  for (; t && n < kDepth; t = t->parent()) chain[n++] = t;
  // Deeper than the walk holds: the rest above first.
  Pose at = t ? t->pose() : root(*chain[--n]);
  while (n > 0) at = below(at, *chain[--n]);
  return at;
}

float Transform::rotationY() const {
  const Transform* p = parent();
  return localRotationY + (p ? p->rotationY() : 0.f);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? localScale.Scaled(p->lossyScale()) : localScale;
}

Vec3 Transform::position() const { return parent() ? pose().position : localPosition; }

// Undoes the steps of pose() in reverse: subtract, turn back, divide by scale. World (16,0,0)
// under the parent (10,0,0), scale 2, 90 degrees gives (6,0,0), (0,0,6), then local (0,0,3). An
// axis with zero scale cannot be divided, so its local value becomes 0.
void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  const Pose up = p->pose();
  Vec3 rel = RotateY(world - up.position, -up.rotationY);
  const Vec3 s = up.scale;
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {
  transform.owner_ = this;
  ++made_;
}

GameObject::~GameObject() {
  ++freed_;
  // Children first, so their links clear before the parent's.
  children_.clear();
  // Cleared here because `name` and `tag` are declared after components_ and would otherwise be
  // destroyed before the components are.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  // One walk up to the root (asked for every collider and component each frame).
  const GameObject* o = this;
  for (;; o = o->parent_) {
    if (!o->activeSelf_) return false;
    if (!o->parent_) break;
  }
  // Only the root's scene is asked; a tree that belongs to no scene counts as inactive.
  return o->scene_ && o->scene_->isLoaded();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActivation();
}

// Awake waits for the first time the object is active and comes once, even for a disabled
// component; OnEnable needs the component enabled as well. This object's components are handled
// before its children.
void GameObject::RefreshActivation() {
  const bool active = activeInHierarchy() && !destroyQueued_;
  if (!Engine::HasCurrent()) return;
  // A hook that switches this object on or off runs its own refresh; this one stops.
  auto changed = [&] { return (activeInHierarchy() && !destroyQueued_) != active; };
  Engine& engine = Engine::Current();
  // Index loops: hooks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (active && !c->awakened_) {
      // Set before the hooks, so that a refresh started from inside them does not wake the
      // component again.
      c->awakened_ = true;
      c->BeforeAwake();
      if (changed()) return;
      c->Awake();
      if (changed()) return;
    }
    // Read after Awake, so a component that disables itself there gets no OnEnable.
    const bool want = active && c->enabled_ && !c->destroyQueued_;
    if (want && !c->enabledState_) {
      c->enabledState_ = true;
      engine.RegisterEnabled(c);
      c->OnEnable();
      if (changed()) return;
    } else if (!want && c->enabledState_) {
      c->enabledState_ = false;
      engine.UnregisterEnabled(c);
      c->OnDisable();
      if (changed()) return;
    }
    // Routines end when the object goes inactive; disabling just the component does not stop them
    // here.
    if (!active) engine.Routines().StopAllOf(c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    // When activating, a child that is itself switched off is skipped, since nothing below it can
    // become active.
    if (child->activeSelf_ || !active) child->RefreshActivation();
  }
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

GameObject* GameObject::CreateChild(std::string childName) {
  return AddChild(std::make_unique<GameObject>(std::move(childName)));
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  raw->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  // Refreshed last, because activation is judged through the new parent and scene links.
  raw->RefreshActivation();
  return raw;
}

// The caller becomes the sole owner, and dropping the result deletes the tree. No hooks run here;
// they wait for the next refresh.
std::unique_ptr<GameObject> GameObject::Detach() {
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it != siblings.end()) {
      // Moved out before the erase, which would otherwise destroy this object.
      self = std::move(*it);
      siblings.erase(it);
    }
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  SetSceneRecursive(nullptr);
  return self;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: an object cannot become its own descendant");
      return;
    }
  // Scene and world position are read now because Detach clears the links they depend on.
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  const Vec3 world = transform.position();
  auto self = Detach();
  if (!self) return;
  if (newParent) {
    self->parent_ = newParent;
    self->SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else if (targetScene) {
    targetScene->roots_.push_back(std::move(self));
    SetSceneRecursive(targetScene);
  } else {
    Log::Error("SetParent: object has no scene to return to");
    return;
  }
  transform.SetPosition(world);
  // One refresh after the move: going from one active parent to another causes no OnDisable or
  // OnEnable. World position is kept, while local scale and rotation stay as they were.
  RefreshActivation();
}

// "A/B" looks for A among the children, then B among A's. An empty path gives this object, and of
// equal names the first child not queued for destruction wins.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == part && !c->destroyQueued_) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy()) RefreshActivation();
}

void GameObject::RemoveComponent(Component* c) {
  std::erase_if(components_, [&](auto& p) { return p.get() == c; });
}

// Runs in three steps: this object's components are disabled, the children are fully handled, then
// OnDestroy is called here. A component that never woke gets no OnDestroy. Nothing is freed.
void GameObject::DeliverDestroy() {
  Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enabledState_) {
      c->enabledState_ = false;
      engine.UnregisterEnabled(c);
      c->OnDisable();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->DeliverDestroy();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    engine.Routines().StopAllOf(c);
    if (!c->destroyed_) {
      // Set before the hook, so OnDestroy is not delivered twice and cannot start a new routine.
      c->destroyed_ = true;
      if (c->awakened_) c->OnDestroy();
    }
  }
}

// ---- Component ----

Component::~Component() {
  if (Engine::HasCurrent()) {
    if (enabledState_) Engine::Current().UnregisterEnabled(this);
    Engine::Current().Routines().StopAllOf(this);
  }
}

Transform& Component::transform() const { return owner_->transform; }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object just the flag changes; the refresh on activation picks it up.
  if (owner_ && owner_->activeInHierarchy()) owner_->RefreshActivation();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The object must be active, but the component may be disabled.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
    Log::Warning("routine not started: object '" + (owner_ ? owner_->name : std::string("?")) + "' is inactive");
    return {};
  }
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Engine::HasCurrent()) Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine::HasCurrent()) Engine::Current().Routines().StopAllOf(this);
}

}  // namespace hotel
