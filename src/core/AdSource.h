#pragma once
#include <memory>

namespace hotel {

// What the game needs to know about the ad mediation before the first tap: whether it
// has finished starting up. Until the game shows ads, the source reports itself started
// so that the game can always begin; the ad subsystem installs the real one.
class AdSource {
 public:
  virtual ~AdSource() = default;
  virtual bool HasStarted() const = 0;

  // The process-wide source; one that is always started until another is installed.
  static AdSource& Current();
  // Installs `source` (null restores the default) and returns the previous one.
  static std::shared_ptr<AdSource> SetCurrent(std::shared_ptr<AdSource> source);
};

}  // namespace hotel
