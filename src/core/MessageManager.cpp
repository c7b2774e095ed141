#include "core/MessageManager.h"

#include <algorithm>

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

void MessageManager::SendMessage(const Message& message) {
  if (observer) observer(message);
  auto it = subcribers.find(message.type);
  if (it == subcribers.end()) return;
  auto& list = it->second;
  // Last to first; the bound is read again at every step because handlers may leave.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; --i) {
    if (static_cast<std::size_t>(i) >= list.size()) continue;
    Subscription s = list[static_cast<std::size_t>(i)];
    if (*s.alive) s.handle->Handle(message);
  }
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
