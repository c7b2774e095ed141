#pragma once

namespace hotel {

class Engine;

// A small lobby built in code, shown until the game's own scenes are started here:
// a camera, a desk with a bell, a guest walking with a patience clock, a coffee machine
// with a work clock, a flower, a line of text, and a ring where the finger taps.
void BuildDemoScene(Engine& engine);

}  // namespace hotel
