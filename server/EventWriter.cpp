/*
 * Batches reports from many threads into single storage calls. Add queues a slot that lives on its
 * own stack and sleeps; the Loop thread takes the queued slots, stores their events and wakes the
 * callers with their results. mutex_ guards the queue, the stop flag and the slots' result fields.
 */
#include "EventWriter.h"

namespace hotel::server {

// The thread starts here and uses the other members at once, so thread_ has to stay the last one
// declared. maxBatch must be above 0.
EventWriter::EventWriter(Storage& storage, std::size_t maxBatch)
    : storage_(storage), maxBatch_(maxBatch), thread_([this] { Loop(); }) {}

EventWriter::~EventWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_all();
  thread_.join();
}

bool EventWriter::Add(const EventRecord& event) {
  Slot slot;
  slot.event = &event;
  std::unique_lock lock(mutex_);
  pending_.push_back(&slot);
  arrived_.notify_one();
  // Slot and event are borrowed by pointer, so Add may not return before `done` is set.
  finished_.wait(lock, [&] { return slot.done; });
  if (slot.error) std::rethrow_exception(slot.error);
  return slot.stored;
}

void EventWriter::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    arrived_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
    // Stopping ends the loop only once the queue is empty, so reports already queued are still
    // stored.
    if (pending_.empty() && stopping_) return;
    std::vector<Slot*> batch;
    if (pending_.size() <= maxBatch_) {
      batch.swap(pending_);
    } else {
      batch.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(maxBatch_));
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(maxBatch_));
    }
    // Storage runs unlocked so that new reports can queue meanwhile.
    lock.unlock();
    std::vector<EventRecord> events;
    events.reserve(batch.size());
    for (auto* s : batch) events.push_back(*s->event);
    std::vector<bool> stored;
    std::exception_ptr error;
    try {
      stored = storage_.AddEvents(events);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // A failure belongs to the whole batch: each of its callers rethrows the same exception.
    for (std::size_t i = 0; i < batch.size(); ++i) {
      batch[i]->done = true;
      batch[i]->error = error;
      batch[i]->stored = !error && i < stored.size() && stored[i];
    }
    finished_.notify_all();
  }
}

}  // namespace hotel::server
