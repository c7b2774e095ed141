/*
 * Spawns a message from a template and removes it after its lifetime or at a press. OnEnable
 * stamps the time, registers for pointer input and starts the lifetime routine; the pointer
 * callbacks only note the frame, and Update decides whether to destroy the object.
 */
#include "presentation/MessagePopup.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace hotel {

MessagePopup* MessagePopup::Spawn(Template* popupTemplate, Vec3 position, const std::string& message) {
  if (!popupTemplate) return nullptr;
  GameObject* copy = popupTemplate->Instantiate(nullptr, position);
  if (!copy) return nullptr;
  copy->transform.localRotationY = 0;
  auto* popup = copy->GetComponent<MessagePopup>();
  if (popup) popup->Init(message);
  return popup;
}

void MessagePopup::Init(const std::string& message) {
  if (Text* t = text.Get()) t->SetText(message);
}

void MessagePopup::OnEnable() {
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play("Appear");
  timeStamp = static_cast<float>(Time::time());
  downFrame_ = -1;
  if (Engine::HasCurrent()) InputSystem::Of(Engine::Current())->AddHandler(this);
  StartRoutine(DestroyLater());
}

void MessagePopup::OnDisable() {
  if (Engine::HasCurrent()) InputSystem::Of(Engine::Current())->RemoveHandler(this);
}

Routine MessagePopup::DestroyLater() {
  // The wait runs on real time while the tap grace runs on game time, so with game time stopped
  // the popup still expires.
  co_await WaitRealtime(RealSeconds(LIFETIME_SECONDS));
  Destroy(&gameObject());
}

// Only watches the finger: the tap goes on to whatever it landed on.
bool MessagePopup::OnTap(Vec2) {
  downFrame_ = Time::frameCount();
  return false;
}

bool MessagePopup::OnPointerDown(Vec2) {
  downFrame_ = Time::frameCount();
  return false;
}

void MessagePopup::Update() {
  // A press counts only in the frame that recorded it; one made within the grace period is
  // forgotten, not held back until later.
  if (downFrame_ == Time::frameCount() && Time::time() - timeStamp > TAP_GRACE_SECONDS) Destroy(&gameObject());
}

}  // namespace hotel
