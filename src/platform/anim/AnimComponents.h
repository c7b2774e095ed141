#pragma once

namespace hotel {

class ComponentRegistry;

// The animation types scene files may name: "Animator", "SkeletonAnimation".
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace hotel
