#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/ui/Color.h"

namespace hotel {

// What the window draws of a UI element and what a tap can hit.
class Graphic : public Component {
 public:
  Color color;
  // Taps stop at an element that is a raycast target, whatever it is.
  bool raycastTarget = true;
  std::string material;  // empty: the default look

  HOTEL_FIELDS(color, raycastTarget, material)

 protected:
  ~Graphic() override = default;
};

}  // namespace hotel
