/*
 * Checks the easing function at its ends, at known mid values and for symmetry, and the mapping
 * between curves and names. Two of the tests walk the enumeration by number up to kEaseCount, so
 * they take in a new curve once that count covers it, while the table of mid values and the list
 * of symmetric curves are extended by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/Ease.h"

namespace hotel::test {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    // Equality is exact because a formula alone may miss zero: an exponential 2^(10(t-1)), which
    // gives 0.03125 at 0.5, is still about 0.001 at 0.
    EXPECT_EQ(EaseValue(e, 0.f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.f), 1.f);
    // Outside 0..1 the fraction is clamped; NaN is treated as the start.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
    EXPECT_EQ(EaseValue(e, std::numeric_limits<float>::quiet_NaN()), 0.f);
    // Continuous near both ends: no jump at the first or the last step.
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.f, 0.01f);
    // The tolerance is far wider than the step because a curve may be steep at an end: a quarter
    // circle is still about 0.0014 away at 1e-6 from its steep end.
    EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.f, 0.01f);
  }
}

TEST(Ease, MidValuesFollowTheStandardCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutElastic, 0.5f, 0.5f},
  };
  // OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and InBounce is 1 - 0.765625 = 0.234375, the mirror of
  // OutBounce.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, InOutCurvesAreSymmetricAndBackOvershoots) {
  const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
  // Each t lies in the first half and 1 - t reaches its partner in the second: InOutQuad at 0.25
  // and 0.75 gives 0.125 + 0.875 = 1.
  for (Ease e : inOut)
    for (float t : {0.1f, 0.3f, 0.45f}) {
      SCOPED_TRACE(std::string(EaseName(e)));
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.f, 1e-5f);
    }
  // The curves that leave 0..1 on the way: a press bounce relies on it.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  // A refusal is an empty optional, so it cannot be mistaken for the curve numbered 0.
  EXPECT_FALSE(EaseFromName("outback").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
  // A number outside the enumeration (damaged data) eases linearly.
  EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(99), 0.3f), 0.3f);
}

}  // namespace
}  // namespace hotel::test
