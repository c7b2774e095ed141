/*
 * Hands every caller the same registry, built on the first call.
 */
#include "platform/ComponentRegistry.h"

namespace hotel {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace hotel
