#pragma once
#include <optional>
#include <string_view>

namespace hotel {

// The standard easing curves. The numbers are stored in scene files, so they are fixed.
enum class Ease {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InQuart = 10,
  OutQuart = 11,
  InOutQuart = 12,
  InQuint = 13,
  OutQuint = 14,
  InOutQuint = 15,
  InExpo = 16,
  OutExpo = 17,
  InOutExpo = 18,
  InCirc = 19,
  OutCirc = 20,
  InOutCirc = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
  InElastic = 25,
  OutElastic = 26,
  InOutElastic = 27,
  InBounce = 28,
  OutBounce = 29,
  InOutBounce = 30,
};

inline constexpr int kEaseCount = 31;

// The eased fraction for t in [0, 1] (t is clamped; NaN reads as 0). Every curve gives
// exactly 0 at 0 and 1 at 1; Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

// "OutBack" and the like; null for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace hotel
