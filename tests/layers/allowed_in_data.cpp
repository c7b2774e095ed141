// Compiled as part of the data layer: what it may include.
#include "data/LevelData.h"
#include "platform/Record.h"
