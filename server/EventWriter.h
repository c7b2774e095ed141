#pragma once
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Storage.h"

namespace hotel::server {

// Group commit for reports: request threads hand their report over and wait; one
// writer stores everything that arrived meanwhile in a single transaction. Each answer
// still waits for its report to be stored, so nothing acknowledged is lost, but a
// thousand reports cost one commit instead of a thousand.
class EventWriter {
 public:
  explicit EventWriter(Storage& storage, std::size_t maxBatch = 512);
  ~EventWriter();
  EventWriter(const EventWriter&) = delete;
  EventWriter& operator=(const EventWriter&) = delete;

  // Stores `event`; false when its key was stored before. Rethrows a storage failure.
  bool Add(const EventRecord& event);

 private:
  struct Slot {
    const EventRecord* event = nullptr;
    bool done = false;
    bool stored = false;
    std::exception_ptr error;
  };
  void Loop();
  Storage& storage_;
  std::size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable arrived_, finished_;
  std::vector<Slot*> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hotel::server
