/*
 * Runs the stored callback from Start, or does nothing if none was set.
 */
#include "screens/lobby/PopupHolder.h"

namespace hotel {

void PopupHolder::Start() {
  if (auto run = onStart) run();
}

}  // namespace hotel
