#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "EventWriter.h"
#include "Storage.h"
#include "TokenSigner.h"

namespace httplib {
class Server;
}

namespace hotel::server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8765;  // 0: any free port
  std::string signingKey;
  std::int64_t tokenSeconds = 3600;  // lifetime of a login's access token
  std::string appId;                 // when set, logins must name it
  int threads = 32;
  std::size_t maxBodyBytes = 1 << 20;
  bool logRequests = true;
  std::string adCreativesDir = "hotel-server-data/ad_creatives";  // videos and pictures of the ad routes
};

// The game's HTTP API over a storage back end. Every handler answers JSON; a request it
// cannot read gets a 4xx with a "message", a fault of its own a 500.
class GameServer {
 public:
  GameServer(Storage& storage, ServerConfig config);
  ~GameServer();
  // Binds the address; returns the port, or -1.
  int Bind();
  // Serves until Stop().
  bool Listen();
  void Stop();

 private:
  void Routes();

  Storage& storage_;
  ServerConfig config_;
  TokenSigner signer_;
  EventWriter events_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace hotel::server
