/*
 * Keeps game objects grouped in scenes and moves those scenes through queueing, building,
 * activation and teardown. Async requests only join operations_; ProcessOperations builds a load
 * into its pending scene in one call and hands it to Activate in the next, while an unload
 * finishes in a single call. Activate registers singletons before it marks the scene loaded, so
 * registration hooks run before the scene's objects become active. The persistent scene stays
 * outside scenes_, which is why neither a Single load nor Unload touches it.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Singleton.h"

namespace hotel {

Scene::~Scene() { roots_.clear(); }

GameObject* Scene::CreateObject(std::string objectName) {
  return AddRoot(std::make_unique<GameObject>(std::move(objectName)));
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  // The object may come from another place in a tree, so parent and scene are set before
  // RefreshActivation runs. In a scene that is not loaded yet, activation waits for SetLoaded.
  raw->parent_ = nullptr;
  raw->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
  if (loaded_) raw->RefreshActivation();
  return raw;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

GameObject* Scene::Find(std::string_view path) const {
  // For "Canvas/PlayState/PauseButton" slash is 6, first is "Canvas" and the remainder goes to
  // that root's own Find. Roots sharing a name are tried in turn until one holds the remainder.
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first || r->destroyQueued()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::SetLoaded(bool loaded) {
  if (loaded_ == loaded) return;
  loaded_ = loaded;
  // Indices rather than iterators, because activation code may add roots and make the vector
  // reallocate.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActivation();
}

// ---- SceneManager ----

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(kPersistentSceneName)) {
  persistent_->SetLoaded(true);
}

SceneManager::~SceneManager() = default;

void SceneManager::UnloadAll() {
  while (!scenes_.empty()) Unload(scenes_.back().get());
  for (auto& r : persistent_->roots_) r->DeliverDestroy();
  persistent_->roots_.clear();
}

// Skips the builder and the sceneLoaded listeners; the new scene becomes the active one only when
// there is none.
Scene& SceneManager::CreateScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  ref.SetLoaded(true);
  if (!active_) active_ = &ref;
  return ref;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneOperation>();
  op->sceneName = name;
  op->mode = mode;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>();
  op->sceneName = name;
  op->unload = true;
  operations_.push_back(op);
  return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  auto scene = std::make_unique<Scene>(name);
  // Building comes before Activate, so a refused scene leaves the current ones in place.
  if (!builder_ || !builder_(name, *scene)) {
    Log::Error("scene '" + name + "' could not be built");
    return nullptr;
  }
  Scene* raw = scene.get();
  Activate(std::move(scene), mode);
  return raw;
}

void SceneManager::ProcessOperations() {
  // Walk a copy: a scene's hooks may ask for further loads.
  auto ops = operations_;
  for (auto& op : ops) {
    if (op->isDone) continue;
    if (op->unload) {
      if (Scene* s = GetSceneByName(op->sceneName)) Unload(s);
      else
        op->failed = true;
      op->progress = 1;
      op->isDone = true;
      continue;
    }
    if (op->stage == 0) {
      op->pending = std::make_unique<Scene>(op->sceneName);
      if (!builder_ || !builder_(op->sceneName, *op->pending)) {
        Log::Error("scene '" + op->sceneName + "' could not be built");
        op->pending.reset();
        op->failed = true;
        op->isDone = true;
        // Failure also ends at 1, so a poller must read failed to tell the outcomes apart.
        op->progress = 1;
        continue;
      }
      op->stage = 1;
      op->progress = 0.9f;
    } else {
      // Progress still reads 0.9 and isDone false while hooks and listeners run inside Activate.
      Activate(std::move(op->pending), op->mode);
      op->progress = 1;
      op->isDone = true;
    }
  }
  std::erase_if(operations_, [](auto& op) { return op->isDone; });
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) Unload(scenes_.back().get());
  }
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !active_) active_ = raw;
  SingletonBase::RegisterScene(*raw);
  raw->SetLoaded(true);
  // Objects that registration moved to the kept scene come alive now, with the rest.
  for (std::size_t i = 0; i < persistent_->roots_.size(); ++i) persistent_->roots_[i]->RefreshActivation();
  // Listeners are called from a copy, so one of them may add or remove entries.
  for (auto& listener : std::vector(sceneLoaded)) listener(*raw);
}

void SceneManager::Unload(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  // The scene leaves scenes_ before its objects are told of their destruction, so GetSceneByName
  // no longer finds it and a nested Unload of it returns early.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  for (std::size_t i = 0; i < owned->roots_.size(); ++i) owned->roots_[i]->DeliverDestroy();
  // Set directly, since SetLoaded would refresh activation on objects already told of their
  // destruction.
  owned->loaded_ = false;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  for (auto& s : scenes_)
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  if (name == persistent_->name()) return persistent_.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  if (root->scene() == persistent_.get()) return;
  auto owned = root->Detach();
  if (!owned) return;
  // Bypasses AddRoot and with it RefreshActivation; for objects moved during registration,
  // Activate refreshes the persistent roots afterwards.
  persistent_->roots_.push_back(std::move(owned));
  root->SetSceneRecursive(persistent_.get());
}

GameObject* SceneManager::Find(std::string_view path) const {
  // An inactive match does not end the search: the next scene is asked, the persistent one last.
  for (Scene* s : LoadedScenes())
    if (GameObject* o = s->Find(path); o && o->activeInHierarchy()) return o;
  return nullptr;
}

}  // namespace hotel
