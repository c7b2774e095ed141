#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace hotel {

// How a filled image shows its fill amount. Numbers are stored in scene files.
enum class FillMethod {
  None = 0,        // the whole image
  Horizontal = 1,  // from the left edge
  Vertical = 2,    // from the bottom edge
  Radial360 = 3,   // a sweep from the top, clockwise unless told otherwise
};

// A sprite (by name: an icon, an emoji, a shape) in a colour, optionally filled.
class Image : public Graphic {
 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1; set through SetFillAmount

  HOTEL_FIELDS_WITH_BASE(Graphic, sprite, fillMethod, fillClockwise, fillAmount)

  // Stored as given within 0..1; outside it is clamped, NaN reads as 0.
  void SetFillAmount(float amount);
  float FillAmount() const;

  void Awake() override;
};

}  // namespace hotel
