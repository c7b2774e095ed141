#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

// Opens web pages and e-mail drafts with the desktop's URL opener. The link is one
// argument of its own, never read by a shell.
class LinkOpener {
 public:
  static constexpr const char* kOpener = "xdg-open";

  // Percent-encodes everything but the unreserved characters (RFC 3986).
  static std::string Encode(std::string_view text);
  // http(s) and mailto links without spaces or control characters; nothing that the
  // opener could take for an option.
  static bool IsOpenable(std::string_view url);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, both encoded; empty
  // when the address is not a plain one.
  static std::string MailLink(std::string_view address, std::string_view subject, std::string_view body);
  // The opener's argument list for `url`.
  static std::vector<std::string> Command(const std::string& url);
  // False (logged) when the link is refused or the opener cannot start.
  static bool Open(const std::string& url);

  // What runs the command; tests put a recorder here.
  using Launcher = std::function<bool(const std::vector<std::string>&)>;
  static Launcher& CurrentLauncher();
  static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace hotel
