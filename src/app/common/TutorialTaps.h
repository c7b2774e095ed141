#pragma once

namespace hotel::app {

class LevelRunner;
class Player;

// A tutorial dialog or a machine card waits for a tap: tap what the step points at (its
// dialog when it points at nothing), or the card's button. True when it tapped.
bool TapTutorialStep(LevelRunner& runner);
// For players that leave tutorials unanswered (a script without the step, the idle
// bot): a dialog or card still waiting after kUnansweredSeconds of real time is closed
// as a tap on the dialog itself would, without tapping what it points at. A step the
// player still means to answer (a script's press for it) is left to the player.
inline constexpr double kUnansweredSeconds = 1;
void CloseUnansweredTutorial(LevelRunner& runner, const Player& player);

}  // namespace hotel::app
