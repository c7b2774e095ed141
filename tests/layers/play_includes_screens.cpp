// Compiled as part of the play layer, which sits below the screens.
#include "screens/level/WinState.h"
