// Compiled as part of the engine, which sits below everything of the game.
#include "data/LevelData.h"
