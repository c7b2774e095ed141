#pragma once
#include "Storage.h"
#include "TokenSigner.h"

namespace httplib {
class Server;
}

namespace hotel::server {

// The server as identity provider for both sign-in kinds, and the account service the
// game signs in to with the provider's credential:
//   POST /api/identity/authorize   name + password + hashed nonce -> user id, identity
//                                  token (carries the hashed nonce), authorization code
//   POST /api/identity/state       is a stored credential still good
//   POST /api/identity/revoke      the credential ends (sign-out)
//   POST /api/account/signin/identity   device signs in with token, code and raw nonce
//   POST /api/account/link_reward  the first-link reward, granted once per account
// Passwords are kept as Argon2id hashes (libsodium); nothing secret is logged.
// Device routes take the access token `signer` issued at login.
void AddAccountRoutes(httplib::Server& server, Storage& storage, const TokenSigner& signer);

}  // namespace hotel::server
