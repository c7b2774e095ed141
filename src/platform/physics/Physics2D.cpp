#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <utility>

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ITriggerListener.h"

namespace hotel {

Physics2D::Physics2D() {
  // Room for a busy level's colliders and contacts, so that steps reuse memory.
  constexpr std::size_t kTypical = 128;
  items_.reserve(kTypical);
  order_.reserve(kTypical);
  now_.reserve(kTypical);
  contacts_.reserve(kTypical);
  entered_.reserve(kTypical);
  exited_.reserve(kTypical);
}

Physics2D* Physics2D::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<Physics2D>()) return s;
  return engine.AddSystem<Physics2D>();
}

void Physics2D::Register(Collider2D* collider) {
  if (!collider || collider->serial_ != 0) return;
  collider->serial_ = nextSerial_++;
  colliders_.push_back({collider, collider->serial_});
}

void Physics2D::Unregister(Collider2D* collider) {
  if (!collider || collider->serial_ == 0) return;
  const std::uint64_t s = collider->serial_;
  collider->serial_ = 0;
  std::erase_if(colliders_, [s](const Entry& e) { return e.serial == s; });
  std::erase_if(contacts_, [s](const Contact& c) { return c.serialA == s || c.serialB == s; });
}

bool Physics2D::Live(const Ref<Collider2D>& ref, std::uint64_t serial) {
  const Collider2D* c = ref.Get();
  return c && c->serial_ == serial && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy();
}

void Physics2D::Prune() {
  // Colliders freed without a disable (a detached tree dropped) leave dead entries.
  std::erase_if(colliders_, [](const Entry& e) { return !Live(e.collider, e.serial); });
  std::erase_if(contacts_, [](const Contact& c) { return !Live(c.a, c.serialA) || !Live(c.b, c.serialB); });
}

std::size_t Physics2D::ColliderCount() const {
  return std::count_if(colliders_.begin(), colliders_.end(), [](const Entry& e) { return Live(e.collider, e.serial); });
}

bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) { return a.WorldShape().Overlaps(b.WorldShape()); }

std::vector<Collider2D*> Physics2D::OverlapPoint(Vec2 p) const {
  std::vector<Collider2D*> out;
  for (const Entry& e : colliders_)
    if (Live(e.collider, e.serial) && e.collider->OverlapPoint(p)) out.push_back(e.collider.Get());
  return out;
}

void Physics2D::OnFixedStep() {
  Prune();

  // The step's lists are members, so that a steady step reuses their memory.
  items_.clear();
  for (const Entry& e : colliders_) {
    Collider2D* c = e.collider.Get();
    items_.push_back({c, e.serial, &c->gameObject(), c->WorldShape()});
  }

  // Pairs overlapping now. A sweep over the shapes ordered by their left edge only
  // tests pairs whose bounds meet along x (the narrow test rejects the others anyway);
  // the pairs found are then put in ascending (serialA, serialB) order.
  order_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].shape.empty()) order_.push_back(static_cast<std::uint32_t>(i));
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) {
    const float ax = items_[x].shape.bounds().min.x, bx = items_[y].shape.bounds().min.x;
    return ax < bx || (ax == bx && x < y);
  });
  // Only a pair with a trigger in it counts, and scenes hold few triggers among many solid
  // shapes: a solid shape is swept against the triggers after it only.
  triggerAt_.clear();
  for (std::size_t s = 0; s < order_.size(); ++s)
    if (items_[order_[s]].collider->isTrigger) triggerAt_.push_back(static_cast<std::uint32_t>(s));
  now_.clear();
  auto test = [this](std::uint32_t x, std::uint32_t y) {
    const Item& a = items_[std::min(x, y)];
    const Item& b = items_[std::max(x, y)];
    if (a.object == b.object) return;
    if (a.shape.Overlaps(b.shape)) now_.push_back({a.collider, b.collider, a.serial, b.serial});
  };
  std::size_t nextTrigger = 0;  // the first of triggerAt_ after s
  for (std::size_t s = 0; s < order_.size(); ++s) {
    while (nextTrigger < triggerAt_.size() && triggerAt_[nextTrigger] <= s) ++nextTrigger;
    const Item& first = items_[order_[s]];
    const float right = first.shape.bounds().max.x;
    if (first.collider->isTrigger) {
      for (std::size_t t = s + 1; t < order_.size(); ++t) {
        if (items_[order_[t]].shape.bounds().min.x > right) break;
        test(order_[s], order_[t]);
      }
    } else {
      for (std::size_t u = nextTrigger; u < triggerAt_.size(); ++u) {
        const std::uint32_t t = order_[triggerAt_[u]];
        if (items_[t].shape.bounds().min.x > right) break;
        test(order_[s], t);
      }
    }
  }
  std::sort(now_.begin(), now_.end(), [](const Contact& x, const Contact& y) {
    return x.serialA < y.serialA || (x.serialA == y.serialA && x.serialB < y.serialB);
  });

  // Both lists are sorted by key: a merge finds the pairs that began and ended.
  auto key = [](const Contact& c) { return std::pair(c.serialA, c.serialB); };
  entered_.clear();
  exited_.clear();
  std::size_t i = 0, k = 0;
  while (i < contacts_.size() || k < now_.size()) {
    if (k == now_.size() || (i < contacts_.size() && key(contacts_[i]) < key(now_[k]))) {
      exited_.push_back(contacts_[i++]);
    } else if (i == contacts_.size() || key(now_[k]) < key(contacts_[i])) {
      entered_.push_back(now_[k++]);
    } else {
      ++i;
      ++k;
    }
  }
  std::swap(contacts_, now_);

  // Listeners may disable colliders (which drops their contacts) or create new ones;
  // only the lists built above are walked.
  // Walked by index: a listener may enable a collider, which only touches colliders_.
  for (std::size_t n = 0; n < exited_.size(); ++n) Deliver(exited_[n], false);
  for (std::size_t n = 0; n < entered_.size(); ++n) Deliver(entered_[n], true);
}

void Physics2D::Deliver(const Contact& c, bool enter) {
  auto toObject = [this, enter](const Ref<Collider2D>& self, std::uint64_t selfSerial, const Ref<Collider2D>& other,
                                std::uint64_t otherSerial) {
    if (!Live(self, selfSerial) || !Live(other, otherSerial)) return;
    auto& listeners = listeners_;
    listeners.clear();
    self->gameObject().GetComponents<ITriggerListener>(listeners);
    for (const auto& ref : listeners) {
      if (!Live(self, selfSerial) || !Live(other, otherSerial)) return;
      ITriggerListener* l = ref.Get();
      auto* component = dynamic_cast<Component*>(l);
      if (!l || !component || !component->isActiveAndEnabled()) continue;
      if (enter) l->OnTriggerEnter2D(*other.Get());
      else
        l->OnTriggerExit2D(*other.Get());
    }
  };
  toObject(c.a, c.serialA, c.b, c.serialB);
  toObject(c.b, c.serialB, c.a, c.serialA);
}

}  // namespace hotel
