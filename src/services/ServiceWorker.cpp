/*
 * Runs network requests and one repeating background task on a single thread, and hands results
 * back to the main thread. Submit fills requests_, Loop performs them and turns each answer into
 * an entry of finished_, and Pump runs those entries. mutex_ guards the queues and the wake-up
 * state, while taskMutex_ guards the task itself, so a long task does not block Submit or Pump.
 */
#include "services/ServiceWorker.h"

namespace hotel {

std::shared_ptr<ServiceWorker> ServiceWorker::Shared() {
  static std::mutex m;
  // A weak reference, so this function does not keep the thread alive; the next call after the
  // last holder has gone starts a new worker.
  static std::weak_ptr<ServiceWorker> current;
  std::lock_guard lock(m);
  auto worker = current.lock();
  if (!worker) {
    worker = std::make_shared<ServiceWorker>();
    current = worker;
  }
  return worker;
}

ServiceWorker::ServiceWorker() : thread_([this] { Loop(); }) {}

ServiceWorker::~ServiceWorker() {
  stopping_ = true;
  {
    std::lock_guard lock(mutex_);
    // Changed under the lock, so the loop cannot miss the notification between its test and its
    // sleep.
    woken_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ServiceWorker::Submit(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(std::move(request), std::move(done));
    ++inFlight_;
  }
  wake_.notify_all();
}

void ServiceWorker::Post(std::function<void()> onMainThread) {
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(onMainThread));
}

void ServiceWorker::SetBackgroundTask(BackgroundTask task) {
  {
    // Waits for a running task, so a task that called this itself would deadlock.
    std::lock_guard running(taskMutex_);
    task_ = std::move(task);
  }
  Wake();
}

void ServiceWorker::Wake() {
  {
    std::lock_guard lock(mutex_);
    taskDue_ = Clock::now();
    woken_ = true;
  }
  wake_.notify_all();
}

std::size_t ServiceWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void ServiceWorker::Pump() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Taken out first, so continuations may call Submit or Post without deadlock; what they post
    // waits for the next Pump.
    ready.swap(finished_);
  }
  for (auto& f : ready) f();
}

void ServiceWorker::Loop() {
  while (!stopping_) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, taskDue_, [&] { return stopping_ || !requests_.empty() || woken_; });
    woken_ = false;
    if (stopping_) break;
    if (!requests_.empty()) {
      auto [request, done] = std::move(requests_.front());
      requests_.pop_front();
      lock.unlock();
      HttpResponse response = HttpClient::Perform(request, &stopping_);
      lock.lock();
      --inFlight_;
      if (done) finished_.push_back([done = std::move(done), response = std::move(response)] { done(response); });
      continue;
    }
    // Woken early with nothing to do, the loop goes back to sleep until the task is due.
    if (Clock::now() < taskDue_) continue;
    lock.unlock();
    Clock::time_point next = Clock::now() + std::chrono::seconds(1);
    {
      std::lock_guard running(taskMutex_);
      if (task_) next = task_(stopping_);
    }
    lock.lock();
    // A Wake() while the task ran asks for another turn at once.
    if (!woken_) taskDue_ = next;
  }
}

}  // namespace hotel
