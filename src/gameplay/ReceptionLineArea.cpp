/*
 * Passes a tap to the wired factory, or else the current instance, with checkOut choosing the
 * line.
 */
#include "gameplay/ReceptionLineArea.h"

#include "gameplay/CustomerFactory.h"

namespace hotel {

void ReceptionLineArea::OnSelect() {
  CustomerFactory* f = factory ? factory.Get() : CustomerFactory::TryInstance();
  if (!f) return;
  if (checkOut) f->OnSelectCheckOutLine();
  else
    f->OnSelectCheckInLine();
}

}  // namespace hotel
