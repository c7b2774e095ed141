/*
 * Adds up game time on an object every update and destroys that object once its lifetime is
 * reached.
 */
#include "gameplay/TimedDestroy.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace hotel {

void TimedDestroy::Attach(GameObject* object, float seconds) {
  if (!object) return;
  auto* t = object->AddComponent<TimedDestroy>();
  t->lifetime = seconds;
}

void TimedDestroy::Update() {
  elapsed_ += Time::deltaTime();
  if (elapsed_ >= lifetime) Destroy(&gameObject());
}

}  // namespace hotel
