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
  bounds_.reserve(kTypical);
  triggers_.reserve(kTypical);
  order_.reserve(kTypical);
  triggerAt_.reserve(kTypical);
  now_.reserve(kTypical);
  next_.reserve(kTypical);
  known_.reserve(kTypical);
  knownNext_.reserve(kTypical);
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
  ++membership_;
}

void Physics2D::Unregister(Collider2D* collider) {
  if (!collider || collider->serial_ == 0) return;
  const std::uint64_t s = collider->serial_;
  collider->serial_ = 0;
  if (std::erase_if(colliders_, [s](const Entry& e) { return e.serial == s; }) > 0) ++membership_;
  std::erase_if(contacts_, [s](const Contact& c) { return c.serialA == s || c.serialB == s; });
}

bool Physics2D::Live(const Ref<Collider2D>& ref, std::uint64_t serial) {
  const Collider2D* c = ref.Get();
  return c && c->serial_ == serial && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy();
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

namespace {
// Up to this many trigger-by-collider tests, testing each trigger against every collider
// costs less than ordering the shapes for a sweep.
constexpr std::size_t kDirectTests = 1024;
}  // namespace

void Physics2D::OnFixedStep() {
  // Dead entries (colliders freed without a disable: a detached tree dropped) go in the
  // same pass that reads the shapes of the live ones. The step's lists are members, so
  // that a steady step reuses their memory.
  items_.clear();
  bounds_.clear();
  triggers_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (i + 4 < colliders_.size()) colliders_[i + 4].collider.Prefetch();  // they lie apart: overlap their misses
    Entry& e = colliders_[i];
    if (!Live(e.collider, e.serial)) continue;
    if (kept != i) colliders_[kept] = std::move(e);
    const Entry& live = colliders_[kept++];
    Collider2D* c = live.collider.Get();
    const Shape2D& shape = c->CurrentShape();
    if (c->isTrigger) triggers_.push_back(static_cast<std::uint32_t>(items_.size()));
    items_.push_back(
        {c, live.serial, &c->gameObject(), &shape, c->shapeVersion_, shape.bounds(), c->isTrigger, shape.empty()});
    bounds_.push_back(shape.bounds());
  }
  if (kept != colliders_.size()) {
    colliders_.resize(kept);
    ++membership_;
  }
  std::erase_if(contacts_, [](const Contact& c) { return !Live(c.a, c.serialA) || !Live(c.b, c.serialB); });

  // Pairs overlapping now, in ascending (serialA, serialB) order.
  now_.clear();
  if (triggers_.size() * items_.size() <= kDirectTests) FindPairsByTriggers();
  else
    FindPairsBySweep();
  std::swap(known_, knownNext_);
  knownNext_.clear();
  knownAt_ = 0;
  std::sort(now_.begin(), now_.end(), [](Pair x, Pair y) { return x.a < y.a || (x.a == y.a && x.b < y.b); });

  // Both lists are sorted by key: a merge finds the pairs that began and ended. The
  // contacts that go on are moved, not copied.
  auto key = [](const Contact& c) { return std::pair(c.serialA, c.serialB); };
  auto keyNow = [this](Pair p) { return std::pair(items_[p.a].serial, items_[p.b].serial); };
  entered_.clear();
  exited_.clear();
  next_.clear();
  std::size_t i = 0, k = 0;
  while (i < contacts_.size() || k < now_.size()) {
    if (k == now_.size() || (i < contacts_.size() && key(contacts_[i]) < keyNow(now_[k]))) {
      exited_.push_back(std::move(contacts_[i++]));
    } else if (i == contacts_.size() || keyNow(now_[k]) < key(contacts_[i])) {
      const Item& a = items_[now_[k].a];
      const Item& b = items_[now_[k].b];
      entered_.push_back({a.collider, b.collider, a.serial, b.serial});
      next_.push_back(entered_.back());
      ++k;
    } else {
      next_.push_back(std::move(contacts_[i++]));
      ++k;
    }
  }
  std::swap(contacts_, next_);
  next_.clear();

  // Listeners may disable colliders (which drops their contacts) or create new ones;
  // only the lists built above are walked.
  // Walked by index: a listener may enable a collider, which only touches colliders_.
  for (std::size_t n = 0; n < exited_.size(); ++n) Deliver(exited_[n], false);
  for (std::size_t n = 0; n < entered_.size(); ++n) Deliver(entered_[n], true);
}

void Physics2D::Test(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t lo = std::min(x, y), hi = std::max(x, y);
  const Item& a = items_[lo];
  const Item& b = items_[hi];
  if (a.empty || b.empty || a.object == b.object || !a.bounds.Overlaps(b.bounds)) return;
  if (Narrow(a, b)) now_.push_back({lo, hi});
}

bool Physics2D::Narrow(const Item& a, const Item& b) {
  // While nothing changes the tests come in the same order as last step's: the pair is
  // looked for where the last match left off first.
  constexpr std::size_t kScan = 32;
  const Known* seen = nullptr;
  auto same = [&](const Known& k) { return k.serialA == a.serial && k.serialB == b.serial; };
  if (knownAt_ < known_.size() && same(known_[knownAt_])) {
    seen = &known_[knownAt_++];
  } else if (known_.size() <= kScan) {
    for (std::size_t i = 0; i < known_.size(); ++i)
      if (same(known_[i])) {
        seen = &known_[i];
        knownAt_ = i + 1;
        break;
      }
  }
  const bool overlaps =
      seen && seen->versionA == a.version && seen->versionB == b.version ? seen->overlaps : a.shape->Overlaps(*b.shape);
  knownNext_.push_back({a.serial, b.serial, a.version, b.version, overlaps});
  return overlaps;
}

void Physics2D::FindPairsByTriggers() {
  // Only a pair with a trigger in it counts; a pair of two triggers is tested once.
  // The bounds sit in a list of their own, so that the scan reads nothing else.
  const auto n = static_cast<std::uint32_t>(bounds_.size());
  for (std::uint32_t t : triggers_) {
    const Rect2 area = bounds_[t];
    for (std::uint32_t u = 0; u < n; ++u)
      if (bounds_[u].Overlaps(area) && u != t && !(items_[u].trigger && u < t)) Test(t, u);
  }
}

void Physics2D::FindPairsBySweep() {
  // A sweep over the shapes ordered by their left edge only tests pairs whose bounds
  // meet along x. Shapes move little between steps, so last step's order is sorted
  // again by insertion (near-linear) while the same colliders take part; ties go by
  // place, so the order is the one a full sort gives.
  auto before = [this](std::uint32_t x, std::uint32_t y) {
    const float ax = items_[x].bounds.min.x, bx = items_[y].bounds.min.x;
    return ax < bx || (ax == bx && x < y);
  };
  if (orderMembership_ != membership_ || order_.size() != items_.size()) {
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) order_.push_back(static_cast<std::uint32_t>(i));
    std::sort(order_.begin(), order_.end(), before);
    orderMembership_ = membership_;
  } else {
    for (std::size_t s = 1; s < order_.size(); ++s) {
      const std::uint32_t v = order_[s];
      std::size_t t = s;
      for (; t > 0 && before(v, order_[t - 1]); --t) order_[t] = order_[t - 1];
      order_[t] = v;
    }
  }
  // Scenes hold few triggers among many solid shapes: a solid shape is swept against
  // the triggers after it only.
  triggerAt_.clear();
  for (std::size_t s = 0; s < order_.size(); ++s)
    if (items_[order_[s]].trigger) triggerAt_.push_back(static_cast<std::uint32_t>(s));
  std::size_t nextTrigger = 0;  // the first of triggerAt_ after s
  for (std::size_t s = 0; s < order_.size(); ++s) {
    while (nextTrigger < triggerAt_.size() && triggerAt_[nextTrigger] <= s) ++nextTrigger;
    const Item& first = items_[order_[s]];
    if (first.empty) continue;
    const float right = first.bounds.max.x;
    if (first.trigger) {
      for (std::size_t t = s + 1; t < order_.size(); ++t) {
        if (items_[order_[t]].bounds.min.x > right) break;
        Test(order_[s], order_[t]);
      }
    } else {
      for (std::size_t u = nextTrigger; u < triggerAt_.size(); ++u) {
        const std::uint32_t t = order_[triggerAt_[u]];
        if (items_[t].bounds.min.x > right) break;
        Test(order_[s], t);
      }
    }
  }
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
