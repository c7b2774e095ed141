#pragma once

namespace hotel {

// The assistant's (and the clerk's) warning bubbles.
enum class BubbleType : int {
  FULLHAND = 0,  // both hands full, or the item cannot be thrown away
  WORKING = 1,   // the machine is busy
  MISSING = 2,   // the needed item is not carried; shows that item
  NOROOM = 3,    // no free room (the clerk)
};

}  // namespace hotel
