#pragma once

namespace hotel {

class Collider2D;

// Implemented by components that react when a collider of their object starts or stops
// overlapping another, where one of the two is a trigger area. `other` is the collider
// of the other object; it is valid for the duration of the call only.
class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter2D(Collider2D& other) = 0;
  virtual void OnTriggerExit2D(Collider2D& other) {}
};

}  // namespace hotel
