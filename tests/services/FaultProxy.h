/*
 * Stands between a client and the server on a free loopback port: a GET or POST is counted by its
 * path, then relayed or answered with the fault set for that path's prefix. A background thread
 * listens from construction to destruction, and httplib runs the handler on threads of its own
 * while the test calls Set, Clear and Seen from another, so one mutex guards what they share. A
 * test points the client at Url() and sets the fault before the request it should hit.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace hotel::test {

// A loopback HTTP proxy in front of the server that can misbehave on chosen paths:
// answer 500, garbage, nothing, too slowly, cut the answer short, or a given body.
class FaultProxy {
 public:
  enum class Fault { None, Status500, Garbage, EmptyBody, Slow, CutShort, Fixed, Status400 };

  // The routes must be in place and the port bound before the thread listens; the loop then holds
  // the caller until the server runs, so Url() can be used as soon as the object exists.
  explicit FaultProxy(int serverPort) : serverPort_(serverPort) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    http_.Get(".*", handle);
    http_.Post(".*", handle);
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FaultProxy() {
    // Has to come before join(), which waits for the listening to end.
    http_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Faults apply to paths starting with `pathPrefix`; others pass through.
  void Set(Fault fault, std::string pathPrefix, std::string fixedBody = {}) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    prefix_ = std::move(pathPrefix);
    fixed_ = std::move(fixedBody);
  }
  void Clear() { Set(Fault::None, ""); }
  // Counts requests by exact path, without the query, and runs on across Set and Clear. A path not
  // yet requested gives 0.
  int Seen(const std::string& path) {
    std::lock_guard lock(mutex_);
    return seen_[path];
  }

 private:
  bool Forward(const httplib::Request& req, httplib::Response& res) {
    httplib::Client c("127.0.0.1", serverPort_);
    c.set_read_timeout(10);
    httplib::Headers h;
    for (const char* name : {"Authorization", "X-Request-Id"})
      if (req.has_header(name)) h.emplace(name, req.get_header_value(name));
    std::string target = req.path;
    if (!req.params.empty()) {
      target += "?";
      for (auto& [k, v] : req.params) target += k + "=" + v + "&";
      target.pop_back();
    }
    auto r = req.method == "GET" ? c.Get(target.c_str(), h) : c.Post(target.c_str(), h, req.body, "application/json");
    if (!r) return false;
    res.status = r->status;
    res.set_content(r->body, "application/json");
    return true;
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    // Copied out under the lock so that a slow or relayed answer does not hold up other requests
    // or the test's own calls.
    Fault fault;
    std::string fixed;
    {
      std::lock_guard lock(mutex_);
      ++seen_[req.path];
      // rfind from position 0 is a starts-with test; an empty prefix is excluded because it would
      // match every path.
      const bool applies = !prefix_.empty() && req.path.rfind(prefix_, 0) == 0;
      fault = applies ? fault_ : Fault::None;
      fixed = fixed_;
      // One slow answer is enough to make the client give up and send again.
      if (fault == Fault::Slow) fault_ = Fault::None;
    }
    switch (fault) {
      case Fault::None:
        if (!Forward(req, res)) res.status = 502;
        return;
      case Fault::Status500:
        res.status = 500;
        res.set_content(R"({"message":"broken"})", "application/json");
        return;
      case Fault::Status400:
        res.status = 400;
        res.set_content(R"({"message":"refused"})", "application/json");
        return;
      case Fault::Garbage:
        res.status = 200;
        res.set_content("\x01\xff<html>not json", "text/html");
        return;
      case Fault::EmptyBody:
        res.status = 200;
        return;
      case Fault::Fixed:
        res.status = 200;
        res.set_content(fixed, "application/json");
        return;
      case Fault::Slow:
        // Stored by the server, but answered after the client has given up.
        Forward(req, res);
        std::this_thread::sleep_for(std::chrono::milliseconds(5600));
        return;
      case Fault::CutShort: {
        Forward(req, res);
        const std::string full = std::move(res.body);
        res.body.clear();
        const std::string part = full.substr(0, full.size() / 2);
        // Announces 100 bytes more than the full answer but sends half: a 40-byte body is
        // announced as 140 and 20 are written, so the client sees a broken transfer and not just a
        // short body.
        res.set_content_provider(full.size() + 100, "application/json",
                                 [part](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   if (offset == 0) sink.write(part.data(), part.size());
                                   return false;  // the connection is dropped mid-answer
                                 });
        return;
      }
    }
  }

  int serverPort_;
  int port_ = 0;
  httplib::Server http_;
  std::thread thread_;
  std::mutex mutex_;
  Fault fault_ = Fault::None;
  std::string prefix_, fixed_;
  std::map<std::string, int> seen_;
};

}  // namespace hotel::test
