/*
 * Keeps the fill within 0..1 on waking, setting and reading, because the public field can also be
 * written directly.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace hotel {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.f : Clamp01(amount); }

float Image::FillAmount() const { return std::isnan(fillAmount) ? 0.f : Clamp01(fillAmount); }

void Image::Awake() { SetFillAmount(fillAmount); }

}  // namespace hotel
