// Compiled as part of the data layer, which sits below the session and the bus.
#include "core/MessageManager.h"
