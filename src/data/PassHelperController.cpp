/*
 * Fills the loss-streak help table from its text resource and finds an entry by linear search, the
 * first match in table order winning.
 */
#include "data/PassHelperController.h"

#include "data/TableSource.h"

namespace hotel {

void PassHelperController::LoadTables() {
  passHelpers = {};
  TableSource::Load(kTable, kTable, passHelpers);
}

// The result points into `passHelpers`, so it must not be kept across LoadTables.
const HelperData* PassHelperController::GetHelperData(int lostCount) const {
  for (const auto& h : passHelpers.passHelpers)
    if (h.id == lostCount || (lostCount >= 5 && h.id == 4)) return &h;
  return nullptr;
}

}  // namespace hotel
