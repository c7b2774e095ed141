/*
 * Turns progress from 0 to 1 into an eased value with one formula per curve, and converts curves
 * to and from their names. EaseValue settles both ends first, so the formulas see only values
 * strictly between 0 and 1. In-out curves other than sine are made by InOut from an "in" formula,
 * and the bounces all come from OutBounce. Nothing here keeps changing state.
 */
#include "platform/anim/Ease.h"

#include <array>
#include <cmath>

namespace hotel {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // about 10% overshoot
// InOut halves its curve's height, so the dip must start out larger: this constant dips about 0.2,
// which halves to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;  // period 0.3
// A full swing takes 0.45 of the half curve's own range, so 0.225 of the whole.
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas that meet at height 1. Since d * d equals n, the first reaches exactly 1 at t = 1
// / d; the second is then 0.5 / d from its centre, giving 0.25 + 0.75 = 1. The later offsets work
// the same way, so changing one constant alone breaks a join.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an "in" curve: the first half eases in, the second mirrors it.
template <class F>
float InOut(float t, F in) {
  // With x * x, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The halves
  // meet at 0.5 only if in(1) is 1.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// The order must match the enumeration, because positions are cast to Ease and back.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
  // Fixed ends make every curve start and finish exactly: InExpo's formula alone would give 2^-10,
  // about 0.001, at 0.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOut(t, [](float x) { return x * x; });
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
      return InOut(t, [](float x) { return x * x * x; });
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart:
      return InOut(t, [](float x) { return x * x * x * x; });
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint:
      return InOut(t, [](float x) { return x * x * x * x * x; });
    case Ease::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return InOut(t, [](float x) { return std::pow(2.f, 10 * x - 10); });
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    // Leaves the 0 to 1 range: at t = 0.5 this is about -0.088, and OutBack gives about 1.088.
    // Callers must accept such values.
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return InOut(t, [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
    // The power sets the size of the swing and the sine its direction. 10.75 is 10 plus a quarter
    // of the period 3, so the swing peaks at exactly 1 when t is 1.
    case Ease::InElastic:
      return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      // Here the period is 4.5, so the offset is 10 + 1.125; that makes the inner curve 1 at x =
      // 1, as InOut needs.
      return InOut(t,
                   [](float x) { return -std::pow(2.f, 10 * x - 10) * std::sin((x * 10 - 11.125f) * kElasticInOut); });
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
  }
  return t;  // a number outside the enumeration (damaged data): linear
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // The match is exact, including case; an unknown name gives no value, leaving the choice of
  // fallback to the caller.
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  // Out-of-range numbers are named "Linear", in line with what EaseValue computes for them between
  // the ends.
  return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("Linear");
}

}  // namespace hotel
