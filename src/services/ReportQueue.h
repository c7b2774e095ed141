#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/HttpClient.h"
#include "services/ApiRecords.h"

namespace hotel {

// One report for the game server.
struct RequestInfo {
  std::string jsonString;
  std::string apiUrl;
  std::function<void(const std::string&)> callback;  // main thread; may be empty
  std::string baseUrl;                               // empty: the game server's of the moment
};

// What the main thread and the worker share about the game server: the token, the
// login record and the re-login counter, all under one lock.
class ApiSession {
 public:
  static constexpr int kLoginTries = 3;
  std::string Token() const;
  void SetToken(std::string token);
  bool IsLoggedIn() const;
  LoginInfo Login() const;
  void SetLogin(LoginInfo info);
  void SetLanguage(const std::string& lang);
  // Takes one re-login try; false when none is left.
  bool TakeLoginTry();
  void GiveBackLoginTry();
  void ResetLoginTries();
  int LoginTriesLeft() const;
  // The base URL of the moment (test or production server); empty: offline.
  std::function<std::string()> baseUrl;

  // Logs in from the worker; only one thread at a time builds a login, others skip.
  // True when a token was obtained.
  bool LoginFromWorker(const std::atomic<bool>& cancel);

 private:
  mutable std::mutex mutex_;
  std::mutex loginMutex_;
  std::string token_;
  int retryCount_ = kLoginTries;
  LoginInfo login_;
};

// The queued path: reports sent one after another by the worker, in order, each once.
// A report carries its own key, so a re-send after a lost answer is not counted twice.
// While the server cannot be reached the reports are kept (up to kMaxReports, oldest
// dropped first) and tried again with growing pauses; a refusal that no re-send can
// change (a 4xx) drops the report with a log line; a server error is tried again a
// bounded number of times.
class ReportQueue {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxReports = 500;
  static constexpr int kMaxAttempts = 6;

  struct Pacing {
    std::chrono::milliseconds gap{100};          // between two reports
    std::chrono::milliseconds firstPause{3000};  // after the first failure; doubles
    std::chrono::milliseconds longestPause{60000};
  };

  ReportQueue(std::shared_ptr<ApiSession> session, std::function<void(std::function<void()>)> toMainThread);

  // Safe from any thread.
  void Add(RequestInfo request);
  std::size_t Size() const;
  void SetPacing(Pacing pacing);
  // Reports wait until this is set (the first login has ended one way or the other).
  void SetOpen(bool open);

  // Ends a transfer under way (its owner is going); nothing is sent afterwards.
  void Close() { closed_ = true; }
  const std::atomic<bool>& Closed() const { return closed_; }

  // The worker's turn: sends at most one report; returns when to come back.
  Clock::time_point SendNext(const std::atomic<bool>& cancel);

 private:
  struct Entry {
    RequestInfo request;
    std::string key;
    int attempts = 0;
  };
  Clock::duration Pause(int failures) const;
  std::shared_ptr<ApiSession> session_;
  std::function<void(std::function<void()>)> toMainThread_;
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  Pacing pacing_;
  bool open_ = false;
  int unreachable_ = 0;  // failures in a row without an answer
  std::atomic<bool> closed_{false};
};

}  // namespace hotel
