/*
 * Ties the shared option parser and its help text to the Game program, so parsing and usage refer
 * to the same program.
 */
#include "app/common/GameOptions.h"

namespace hotel::app {

std::string GameUsage() {
  // Adjacent literals join before the + applies, so the option list follows the last newline.
  return "usage: hotel [--level C_L] [--assets DIR] [--data DIR] [--seed N]\n"
         "             [--screenshot-after S FILE] [--quit-after S] [--bot NAME] [--script FILE]\n"
         "             [--size WxH] [--profile]\n"
         "Opens the game's window (1280x720, resizable) at the splash, or at a level with --level.\n"
         "Escape or closing the window quits; F12 saves a picture to the pictures folder.\n" +
         OptionHelp(Program::Game);
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error) {
  return ParseAppOptions(Program::Game, args, error);
}

}  // namespace hotel::app
