#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/HttpClient.h"

namespace hotel {

// The one thread that talks to the network. Requests given to Submit run in order, each
// before any background work; their continuations run on the main thread, from Pump,
// so nothing the network answers touches game state from another thread. Between
// requests it runs the background task (the game server client's report queue).
// Shared by the online services of a run; the thread ends with its last holder.
class ServiceWorker {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  using Clock = std::chrono::steady_clock;
  // Runs on the worker; returns when it wants to run again (at the latest).
  using BackgroundTask = std::function<Clock::time_point(const std::atomic<bool>& cancel)>;

  static std::shared_ptr<ServiceWorker> Shared();
  ServiceWorker();
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Safe from any thread.
  void Submit(HttpRequest request, Done done);
  // Queues a continuation for the main thread (worker code that finished something).
  void Post(std::function<void()> onMainThread);
  // One task at a time; null removes it. Returns after a running one has finished.
  void SetBackgroundTask(BackgroundTask task);
  // Makes the background task run soon (new work for it).
  void Wake();
  // Main thread: runs the continuations that are ready.
  void Pump();
  // Requests submitted and not yet answered.
  std::size_t Pending() const;

 private:
  void Loop();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<HttpRequest, Done>> requests_;
  std::vector<std::function<void()>> finished_;
  std::mutex taskMutex_;  // held while the background task runs
  BackgroundTask task_;
  Clock::time_point taskDue_ = Clock::now();
  std::size_t inFlight_ = 0;
  bool woken_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace hotel
