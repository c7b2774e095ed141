/*
 * Shows lobby pop-ups one at a time in the order they joined. New ones are hidden and appended,
 * and a polling routine activates the head once it can be shown. Close messages only remove
 * entries, so the next pop-up appears at a later poll.
 */
#include "screens/lobby/QueuePopupController.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hotel {

void QueuePopupController::AddSubscriber(GameObject* popup) {
  if (!popup) return;
  // An object already waiting keeps its place and is not hidden again.
  for (const auto& queued : queuePopups)
    if (queued.Get() == popup) return;
  // Hiding it on joining holds back its Start until its turn comes.
  popup->SetActive(false);
  queuePopups.emplace_back(popup);
}

std::string QueuePopupController::ActiveElement() const {
  for (const auto& p : queuePopups)
    if (p && !p->destroyQueued()) return p->name;
  return "null";
}

int QueuePopupController::Count() const {
  // Entries already marked for destruction may stay listed until the next poll, so they are left
  // out of the count.
  return static_cast<int>(std::count_if(queuePopups.begin(), queuePopups.end(),
                                        [](const Ref<GameObject>& p) { return p && !p->destroyQueued(); }));
}

void QueuePopupController::DropGone() {
  std::erase_if(queuePopups, [](const Ref<GameObject>& p) { return !p || p->destroyQueued(); });
}

void QueuePopupController::ShowHeadIfReady() {
  // Gone entries must be dropped first, or a dead head would hold up those behind it.
  DropGone();
  if (queuePopups.empty()) return;
  // While the loading scene is present the queue keeps its entries and waits.
  if (Engine::HasCurrent() && Engine::Current().Scenes().GetSceneByName(kLoadingScene)) return;
  GameObject* head = queuePopups.front().Get();
  if (head && !head->activeSelf()) head->SetActive(true);
}

void QueuePopupController::Handle(const Message& message) {
  if (message.type == PellMessageType::OnChangeScene) {
    // Only the references are dropped; the objects themselves are not destroyed here.
    queuePopups.clear();
    return;
  }
  if (message.type != PellMessageType::OnCloseQueuePopup) return;
  GameObject* const* closed = message.Item<GameObject*>(0);
  if (!closed) {
    // A sender that does not say who closed: the head, as before.
    if (!queuePopups.empty()) queuePopups.pop_front();
    return;
  }
  // Matching by identity lets a pop-up further back leave without removing the head on display.
  auto it = std::find_if(queuePopups.begin(), queuePopups.end(),
                         [&](const Ref<GameObject>& p) { return p.Get() == *closed; });
  if (it != queuePopups.end()) queuePopups.erase(it);
}

void QueuePopupController::OnEnable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(PellMessageType::OnCloseQueuePopup, this);
    bus->AddSubcriber(PellMessageType::OnChangeScene, this);
  }
  StartRoutine(Run(this));
}

void QueuePopupController::OnDisable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(PellMessageType::OnCloseQueuePopup, this);
    bus->RemoveSubcriber(PellMessageType::OnChangeScene, this);
  }
}

Routine QueuePopupController::Run(Ref<QueuePopupController> self) {
  co_await WaitRealtime(RealSeconds(kFirstShowDelay));
  // The reference is tested after every wait, so the loop ends once the controller is gone.
  while (self) {
    self->ShowHeadIfReady();
    co_await WaitRealtime(RealSeconds(kPollSeconds));
  }
}

}  // namespace hotel
