#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/RectTransform.h"

namespace hotel {

// A viewport over a larger content element. The offset is how far the content is
// scrolled from its start, in canvas units: x to the right, y downwards; it stays within
// 0 .. (content size - viewport size) on each enabled axis (0 on a disabled one). The
// normalized position is the offset over that range (0 at the start, 1 at the end).
// The viewport clips with a RectMask of its own.
class ScrollView : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // unset: this object's own
  bool horizontal = true;
  bool vertical = true;

  HOTEL_FIELDS(content, viewport, horizontal, vertical)

  Vec2 ScrollRange() const;
  Vec2 ContentOffset() const;
  void SetContentOffset(Vec2 offset);
  void ScrollBy(Vec2 delta) { SetContentOffset(ContentOffset() + delta); }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

 private:
  Vec2 Clamped(Vec2 offset) const;
  const RectTransform* Viewport() const;
  Vec2 offset_{0, 0};
  Vec2 base_{0, 0};  // the content's anchored position at offset 0
  bool hasBase_ = false;
};

}  // namespace hotel
