#pragma once
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace hotel::navtest {

inline NavPolygon Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A U of three overlapping bars around a closed gap x in (2, 8), y in (2, 10):
// from the top of the left arm to the top of the right arm the walk goes round the bottom.
inline std::vector<NavPolygon> UFromBars() { return {Rect(0, 0, 2, 10), Rect(0, 0, 10, 2), Rect(8, 0, 10, 10)}; }

// The same U as one concave outline, wound clockwise.
inline std::vector<NavPolygon> UOutline() {
  return {{{0, 0}, {0, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 10}, {10, 10}, {10, 0}}};
}

inline std::vector<NavPolygon> Shifted(std::vector<NavPolygon> polys, Vec2 by) {
  for (NavPolygon& p : polys)
    for (Vec2& v : p) v = v + by;
  return polys;
}

inline float PathLength(Vec2 from, const std::vector<Vec2>& corners) {
  float total = 0;
  for (Vec2 c : corners) {
    total += Vec2::Distance(from, c);
    from = c;
  }
  return total;
}

}  // namespace hotel::navtest
