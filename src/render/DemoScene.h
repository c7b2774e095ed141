#pragma once

namespace hotel {

class Engine;

// A small lobby built in code, shown until the game's own scenes are started here:
// a camera, a desk with a bell, guests with patience clocks, a coffee machine with a
// work clock, a flower, a HUD (coins, title, level clock, pause button, goal bar), and
// a ring where the finger taps.
void BuildDemoScene(Engine& engine);

}  // namespace hotel
