#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace hotel {

// A tree of objects loaded by name. Objects are active in the hierarchy only while
// their scene is loaded.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }

  GameObject* CreateObject(std::string objectName);
  GameObject* AddRoot(std::unique_ptr<GameObject> root);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Path whose first segment names a root object: "Canvas/PlayState/PauseButton".
  GameObject* Find(std::string_view path) const;

  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
  }

 private:
  friend class GameObject;
  friend class SceneManager;
  std::unique_ptr<GameObject> TakeRoot(GameObject* root);
  void SetLoaded(bool loaded);
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load or unload, polled by whoever asked for it.
struct SceneOperation {
  std::string sceneName;
  LoadSceneMode mode = LoadSceneMode::Single;
  bool unload = false;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  int stage = 0;
  std::unique_ptr<Scene> pending;
};

// Loads and unloads scenes by name over several frames. Building a scene's objects is
// delegated to the builder (the scene loader), so the engine knows no file formats.
class SceneManager {
 public:
  using Builder = std::function<bool(const std::string& name, Scene& scene)>;
  static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

  SceneManager();
  ~SceneManager();
  void SetBuilder(Builder builder) { builder_ = std::move(builder); }

  // The load takes effect in later frames: the scene is built in the next frame and
  // activated in the one after; `progress` runs 0, 0.9, 1.
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
  // An empty scene, loaded at once (tests, tools, the simulator's own setup).
  Scene& CreateScene(const std::string& name);
  // Builds and activates at once; null when the builder refuses.
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  Scene& PersistentScene() { return *persistent_; }
  std::vector<Scene*> LoadedScenes() const;
  // Moves a root object to the scene that is never unloaded.
  void DontDestroyOnLoad(GameObject* object);

  // Called once per frame by the engine (first phase).
  void ProcessOperations();
  // Finds an active object by path in any loaded scene.
  GameObject* Find(std::string_view path) const;
  // Called after a scene is activated (listeners: the game's scene flow).
  std::vector<std::function<void(Scene&)>> sceneLoaded;

  void UnloadAll();

 private:
  void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
  void Unload(Scene* scene);
  Builder builder_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
};

}  // namespace hotel
