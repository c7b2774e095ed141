#include "services/ServiceComponents.h"

#include "platform/ComponentRegistry.h"
#include "services/APIController.h"
#include "services/AnalyticsController.h"
#include "services/CloudSaveController.h"
#include "services/RemoteConfigController.h"

namespace hotel {

// The online services: game server client, remote configuration, analytics, cloud copy.
void RegisterServiceComponents(ComponentRegistry& r) {
  r.Register<APIController>("APIController");
  r.Register<RemoteConfigController>("RemoteConfigController");
  r.Register<AnalyticsController>("AnalyticsController");
  r.Register<CloudSaveController>("CloudSaveController");
}

}  // namespace hotel
