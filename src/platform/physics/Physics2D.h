#pragma once
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/physics/Shape2D.h"

namespace hotel {

class Collider2D;
class ITriggerListener;

// Trigger detection for the colliders of active objects. At every fixed step each pair
// of enabled colliders on different objects, at least one of them a trigger area, is
// tested; a pair that starts overlapping gives OnTriggerEnter2D, one that stops gives
// OnTriggerExit2D, to every enabled ITriggerListener component on both objects (first
// the first-enabled collider's object, then the other's). Events of one step follow the
// order in which the colliders were enabled, so runs repeat exactly.
//
// A collider that is disabled, deactivated or destroyed leaves its pairs without an
// exit event; enabled again, it enters anew. A listener may switch or destroy anything
// during a call: events of the same step that involve a collider no longer enabled are
// skipped.
class Physics2D : public EngineSystem {
 public:
  static Physics2D* Of(Engine& engine);  // the engine's, created on first use
  Physics2D();

  void OnFixedStep() override;

  // Enabled colliders on active objects whose shape contains the point, trigger areas
  // included, in the order they were enabled. Pointers are for this frame only.
  std::vector<Collider2D*> OverlapPoint(Vec2 worldPoint) const;
  // Whether the two colliders' shapes overlap where they are now.
  static bool Overlaps(const Collider2D& a, const Collider2D& b);

  std::size_t ColliderCount() const;
  // Pairs currently overlapping, as seen by the last fixed step.
  std::size_t ContactCount() const { return contacts_.size(); }

  // Called by colliders when they are enabled and disabled.
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);

 private:
  struct Entry {
    Ref<Collider2D> collider;
    std::uint64_t serial = 0;
  };
  struct Contact {
    Ref<Collider2D> a, b;
    std::uint64_t serialA = 0, serialB = 0;  // serialA < serialB
  };
  static bool Live(const Ref<Collider2D>& ref, std::uint64_t serial);
  void Deliver(const Contact& c, bool enter);

  // A collider as the step sees it: its shape stays in the collider.
  struct Item {
    Collider2D* collider;
    std::uint64_t serial;
    const GameObject* object;
    const Shape2D* shape;
    std::uint64_t version;  // of the shape
    Rect2 bounds;
    bool trigger;
    bool empty;
  };
  // A pair overlapping now, as places in items_ (whose order is that of the serials).
  struct Pair {
    std::uint32_t a, b;  // a < b
  };
  void Test(std::uint32_t x, std::uint32_t y);
  bool Narrow(const Item& a, const Item& b);
  // The outcome of a narrow test, good while neither shape changes.
  struct Known {
    std::uint64_t serialA, serialB, versionA, versionB;
    bool overlaps;
  };
  void FindPairsByTriggers();
  void FindPairsBySweep();

  std::vector<Entry> colliders_;   // ascending serial
  std::vector<Contact> contacts_;  // ascending (serialA, serialB)
  std::uint64_t nextSerial_ = 1;
  // Changes whenever colliders_ gains or loses an entry: the sweep's order is then rebuilt.
  std::uint64_t membership_ = 0;
  std::uint64_t orderMembership_ = static_cast<std::uint64_t>(-1);
  // Scratch of the step, kept for its memory.
  std::vector<Item> items_;
  std::vector<Rect2> bounds_;             // of items_, alike
  std::vector<std::uint32_t> triggers_;   // places in items_ of the triggers
  std::vector<std::uint32_t> order_;      // items_ by the left edge of their shape, kept between steps
  std::vector<std::uint32_t> triggerAt_;  // the places in order_ that hold triggers
  std::vector<Pair> now_;
  std::vector<Known> known_, knownNext_;  // last step's narrow tests, in the order made
  std::size_t knownAt_ = 0;
  std::vector<Contact> next_, entered_, exited_;
  std::vector<Ref<ITriggerListener>> listeners_;
};

}  // namespace hotel
