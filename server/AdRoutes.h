#pragma once
#include <string>

#include "EventWriter.h"
#include "Storage.h"

namespace httplib {
class Server;
}

namespace hotel::server {

// The game's ad network: rewarded and interstitial fills per placement as the operator
// set them (remote value "ad_network"), the network's callbacks for a shown ad, and the
// creative files (videos and pictures in `creativesDir`, also used by house-ad campaigns).
void RegisterAdRoutes(httplib::Server& server, Storage& storage, EventWriter& events, std::string creativesDir);

}  // namespace hotel::server
