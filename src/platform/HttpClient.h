#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace hotel {

struct HttpRequest {
  std::string method = "POST";  // "POST" or "GET"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutSeconds = 5;
};

struct HttpResponse {
  long status = 0;  // 0: no answer (no connection, time-out, cut off)
  std::string body;
  std::string error;  // the transport's text when there was no answer
  bool Succeeded() const { return status == 200 || status == 201; }
};

// Blocking HTTP over libcurl, for worker threads only. Each call has its own handle, so
// calls from several threads do not interfere. Nothing it logs names a header.
class HttpClient {
 public:
  // Answers bigger than this are cut off and count as no answer.
  static constexpr std::size_t kMaxAnswerBytes = 4 << 20;
  // `cancel`, when given and set, ends the transfer early (shutting down).
  static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace hotel
