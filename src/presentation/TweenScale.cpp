/*
 * Plays a tap sound and a three-part scale bounce on each target when the object's Selectable
 * fires. Start records the resting scales and subscribes, OnSelect restarts the bounce from those
 * scales, and OnDestroy unsubscribes.
 */
#include "presentation/TweenScale.h"

#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/selection/Selectable.h"

namespace hotel {

void TweenScale::Start() {
  if (targets.empty()) targets.push_back(Ref<GameObject>(&gameObject()));
  originScales.clear();
  // A missing target still gets an entry, which keeps both lists matched by index.
  for (const Ref<GameObject>& t : targets) originScales.push_back(t ? t->transform.localScale : Vec3{1, 1, 1});
  if (auto* selectable = gameObject().GetComponent<Selectable>()) {
    Ref<TweenScale> self = this;
    selectable->AddListener(this, [self] {
      if (self) self->OnSelect();
    });
  }
}

void TweenScale::OnDestroy() {
  if (auto* selectable = gameObject().GetComponent<Selectable>()) selectable->RemoveListeners(this);
}

void TweenScale::OnSelect() {
  AudioOut::Play(tapClip);
  // A bounce still running is replaced, so taps in a row never leave the object grown.
  for (Tween& t : running_) t.Kill();
  running_.clear();
  for (std::size_t i = 0; i < targets.size() && i < originScales.size(); ++i) {
    GameObject* t = targets[i].Get();
    if (!t) continue;
    const Vec3 s = originScales[i];
    // A killed bounce can leave the target at an in-between scale, so it goes back to rest first.
    t->transform.localScale = s;
    running_.push_back(Tween::ScaleTo(t, s * 1.15f, 0.15f).SetEase(Ease::OutQuad));
    // The delays chain the parts: 1.15 by 0.15 s, 0.93 by 0.3 s, resting scale by 0.4 s.
    running_.push_back(Tween::ScaleTo(t, s * 0.93f, 0.15f).SetDelay(0.15f).SetEase(Ease::InOutQuad));
    running_.push_back(Tween::ScaleTo(t, s, 0.1f).SetDelay(0.3f).SetEase(Ease::InQuad));
  }
}

}  // namespace hotel
