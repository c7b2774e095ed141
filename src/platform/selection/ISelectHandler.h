#pragma once

namespace hotel {

// Implemented by components that answer a tap on their object (machines, rooms, the
// reception lines). Called on the main thread in the input phase of a frame, or at
// once when a script selects the object.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

}  // namespace hotel
