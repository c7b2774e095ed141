#pragma once
#include "platform/Math.h"

namespace hotel {

class Template;

// The magic boost: every dirty room is clean at once, then every unlocked machine that
// is not a room finishes its work at once; each gets a hat marker (when a marker
// template is given).
void ApplyMagic();
void ApplyMagic(Template* hatMarker);

// The candy boost: every guest that has waited more than 0.1 s starts its wait afresh
// and likes the service again; every room restarts its order's patience, and its
// guest likes the service again. Each gets a candy marker (when a template is given).
void ApplyCandy();
void ApplyCandy(Template* candyMarker);

// A boost marker at `position`: grows from nothing, rises and fades a little, and is
// gone after 0.55 s.
void SpawnBoostMarker(Template* marker, Vec3 position);

}  // namespace hotel
