#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

struct SceneOperation;

// Moves the game from scene to scene behind the additive "Loading" overlay: the bar
// fills its first half while the old scene goes and its second half while the new one
// comes. Kept for the whole run. All its waits are real time.
class SceneController : public Singleton<SceneController> {
 public:
  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kMenuScene = "Menu";
  static constexpr const char* kSplashScene = "Splash";
  static constexpr double kPollSeconds = 0.1;
  static constexpr double kFadeInWait = 0.4;
  static constexpr double kFadeOutWait = 0.5;
  static constexpr float kUnloadStep = 0.06f;  // most the bar moves per poll while unloading

  // Writes the save first when `saveData`; the two other flags have no effect. A request
  // made while a change runs waits for it and then runs (only the latest waiting one is
  // kept); a request for the scene that the running change is going to is dropped, and
  // so is one for the splash once the game has left the boot scene.
  void LoadScene(const std::string& sceneName, bool saveData = false, bool isCurrentAddressable = false,
                 bool isNextAddressable = false);

  // Opens a scene at once in place of every loaded one, dropping a change that waits:
  // the direct start of a level from the command line. While a change runs, the scene
  // waits for it like any request. False when it cannot be built.
  bool OpenNow(const std::string& sceneName);

  // Drops the request that waits to start (not a running change).
  void CancelWaiting() { waiting_.reset(); }

  // A change is running (from the overlay's load to its unload).
  bool IsChanging() const { return changing_; }
  // The scene a running change goes to; empty when none runs.
  const std::string& Target() const { return target_; }
  // Changes finished since the run began (tests and tools).
  int CompletedChanges() const { return completed_; }

  // The bar's value while the old scene unloads: at most one step more per poll, never
  // less than it was, never above half.
  static float NextUnloadValue(float shown, float unloadProgress);

  // A waiting request starts here, so that a caller in the same frame can still drop it.
  void Update() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine Change(Ref<SceneController> self, std::string sceneName);
  void StartWaiting();
  void OnSceneActivated(const std::string& name);
  void Finished(const std::string& opened);
  std::string bootScene_;
  bool bootLeft_ = false;                               // a scene other than the boot's and the overlay has opened
  std::vector<std::shared_ptr<SceneOperation>> ops_;    // the running change's loads
  std::vector<std::shared_ptr<SceneOperation>> stale_;  // loads of a dropped change still coming
  bool changing_ = false;
  std::string target_;
  std::optional<std::string> waiting_;
  int completed_ = 0;
};

}  // namespace hotel
