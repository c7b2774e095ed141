#include "core/MessageManager.h"

#include <algorithm>

#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace hotel {

MessageManager* MessageManager::instance = nullptr;

void MessageManager::Awake() {
  // Claimed at Awake rather than at the first frame, so that subscribers enabled in the
  // same scene load are not lost.
  if (instance && instance != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
  Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
  // The save, below the bus, announces its changes through it.
  DataController::Dependants().dataChanged = [] {
    if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
  };
}

void MessageManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MessageManager::AddSubcriber(PellMessageType type, IMessageHandle* handle) {
  if (!handle) return;
  auto& list = subcribers[type];
  // Entries whose subscriber died without leaving are dropped here, never called.
  std::erase_if(list, [](const Subscription& s) { return !*s.alive; });
  for (const auto& s : list)
    if (s.handle == handle) return;
  list.push_back({handle, handle->AliveToken()});
}

void MessageManager::RemoveSubcriber(PellMessageType type, IMessageHandle* handle) {
  auto it = subcribers.find(type);
  if (it == subcribers.end()) return;
  auto& list = it->second;
  auto pos = std::find_if(list.begin(), list.end(), [&](const Subscription& s) { return s.handle == handle; });
  if (pos != list.end()) list.erase(pos);
}

bool MessageManager::IsSubscribed(PellMessageType type, const IMessageHandle* handle) const {
  auto it = subcribers.find(type);
  if (it == subcribers.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Subscription& s) { return s.handle == handle; });
}

void MessageManager::SendMessage(const Message& message) {
  if (observer) observer(message);
  auto it = subcribers.find(message.type);
  if (it == subcribers.end() || it->second.empty()) return;
  if (snapshots_.size() <= depth_) snapshots_.resize(depth_ + 1);
  // Taken by index: a nested send may grow snapshots_ and move its elements.
  const std::size_t level = depth_++;
  snapshots_[level].assign(it->second.begin(), it->second.end());
  for (std::size_t i = snapshots_[level].size(); i-- > 0;) {
    const Subscription s = snapshots_[level][i];
    if (*s.alive && IsSubscribed(message.type, s.handle)) s.handle->Handle(message);
  }
  snapshots_[level].clear();
  --depth_;
}

namespace {
Routine DelayedSend(Ref<MessageManager> self, Message message, float delay) {
  co_await WaitSeconds(GameSeconds(delay));
  if (self) self->SendMessage(message);
}
}  // namespace

void MessageManager::SendMessageWithDelay(Message message, float delay) {
  StartRoutine(DelayedSend(this, std::move(message), delay));
}

}  // namespace hotel
