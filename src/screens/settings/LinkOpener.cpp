/*
 * Checks a link, then starts the desktop's opener on it as a separate process. Open runs
 * IsOpenable, builds the argument list and hands it to the current launcher, which by default
 * looks for a desktop and calls Spawn. MailLink builds links for the same path; its empty result
 * for a bad address is refused by Open.
 */
#include "screens/settings/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "platform/Log.h"

// POSIX leaves this declaration to the program. It must stay outside the namespace to name the C
// library's variable.
extern char** environ;

namespace hotel {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Needs exactly one '@' with text on both sides. Since '?' and '&' are refused, an address cannot
// add fields to the mail link.
bool PlainAddress(std::string_view a) {
  const auto at = a.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 >= a.size() || a.find('@', at + 1) != std::string_view::npos)
    return false;
  for (unsigned char c : a)
    if (!(Unreserved(c) || c == '@' || c == '+')) return false;
  return true;
}

}  // namespace

std::string LinkOpener::Encode(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that c >> 4 stays within 0..15 for bytes above 127. A space (0x20) becomes
  // "%20".
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool LinkOpener::IsOpenable(std::string_view url) {
  if (!StartsWith(url, "https://") && !StartsWith(url, "http://") && !StartsWith(url, "mailto:")) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return url.size() > 8;
}

std::string LinkOpener::MailLink(std::string_view address, std::string_view subject, std::string_view body) {
  if (!PlainAddress(address)) return "";
  return "mailto:" + std::string(address) + "?subject=" + Encode(subject) + "&body=" + Encode(body);
}

std::vector<std::string> LinkOpener::Command(const std::string& url) { return {kOpener, url}; }

// Returned by reference: assigning to it changes what later Open calls run.
LinkOpener::Launcher& LinkOpener::CurrentLauncher() {
  // Without a desktop (the simulator, a terminal) the opener would fall back to a text
  // browser on the game's own terminal.
  static Launcher launcher = [](const std::vector<std::string>& argv) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) {
      Log::Warning("no desktop to open links on");
      return false;
    }
    return Spawn(argv);
  };
  return launcher;
}

bool LinkOpener::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The list must end in a null pointer, which is how posix_spawnp finds its end.
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  // Reaped in the background so the opener leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means the opener was started; its exit status is not looked at.
  return true;
}

bool LinkOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("link refused: '" + url.substr(0, 80) + "'");
    return false;
  }
  const auto& launch = CurrentLauncher();
  // An empty launcher is tested first, because calling an empty std::function throws.
  if (!launch || !launch(Command(url))) {
    Log::Warning(std::string("could not start ") + kOpener + " for " + url.substr(0, 80));
    return false;
  }
  return true;
}

}  // namespace hotel
