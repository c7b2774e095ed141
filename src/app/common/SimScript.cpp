/*
 * Turns a script's JSON text into a checked list of taps and presses, stopping at the first bad
 * entry so that a caller gets a whole list or none. ReadScriptFile fetches the text and
 * ParseScript checks it; they share no state, so text from elsewhere can be parsed too. Both
 * report failure as nullopt and write the message only when the caller passes an error string.
 */
#include "app/common/SimScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/RecordJson.h"

namespace hotel::app {

std::optional<std::string> ReadScriptFile(const std::filesystem::path& path, std::string* error) {
  std::string why;
  auto text = AtomicFile::Read(path, &why);
  // The reader's message names the file too; only its reason is kept.
  if (const auto cut = why.find("\": "); cut != std::string::npos) why.erase(0, cut + 3);
  // No text and no reason from the reader is reported as a missing file.
  if (!text && error)
    *error = "cannot read the script '" + path.string() + "': " + (why.empty() ? "no such file" : why);
  return text;
}

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptAction>> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string why;
  auto doc = ParseJsonBounded(text, &why);
  if (doc.is_discarded()) return fail("the script is not usable: " + why);
  if (!doc.is_array()) return fail("the script must be a JSON list of actions");
  // Checked before the entries are walked, so an oversized list costs no per-entry work; exactly
  // kMaxScriptActions still passes.
  if (doc.size() > kMaxScriptActions)
    return fail("the script has " + std::to_string(doc.size()) + " actions; at most " +
                std::to_string(kMaxScriptActions));
  std::vector<ScriptAction> actions;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    const std::string where = "action " + std::to_string(i) + ": ";
    if (!e.is_object()) return fail(where + "must be an object");
    ScriptAction a;
    // Either key makes the entry a press, so a half-written one is told which half it lacks. A
    // "tap" beside them is ignored.
    if (e.contains("onScreen") || e.contains("press")) {
      if (!e.contains("onScreen") || !e["onScreen"].is_string() || e["onScreen"].get<std::string>().empty())
        return fail(where + "\"onScreen\" must name a screen");
      if (!e.contains("press") || !e["press"].is_string() || e["press"].get<std::string>().empty())
        return fail(where + "\"press\" must name a button");
      a.onScreen = e["onScreen"].get<std::string>();
      if (std::find(std::begin(kScriptScreens), std::end(kScriptScreens), a.onScreen) == std::end(kScriptScreens)) {
        std::string known;
        for (const char* n : kScriptScreens) known += (known.empty() ? "" : ", ") + std::string(n);
        return fail(where + "no screen '" + a.onScreen + "' to answer (the screens are: " + known + ")");
      }
      a.press = e["press"].get<std::string>();
      if (e.contains("at")) {
        if (!e["at"].is_number()) return fail(where + "\"at\" must be a number of seconds");
        a.at = e["at"].get<double>();
        if (!std::isfinite(a.at) || a.at < 0) return fail(where + "\"at\" must be 0 or more");
      }
    } else {
      if (!e.contains("at") || !e["at"].is_number()) return fail(where + "\"at\" must be a number of seconds");
      a.at = e["at"].get<double>();
      // The sort below compares times with <, and a NaN would break its ordering.
      if (!std::isfinite(a.at) || a.at < 0) return fail(where + "\"at\" must be 0 or more");
      if (!e.contains("tap"))
        return fail(where + "needs \"tap\" (an item id or an object name) or \"onScreen\"/\"press\"");
      const auto& t = e["tap"];
      // The range is tested as long long before narrowing: 2147483648 is refused instead of
      // wrapping to a negative int. 7.0 is refused too, as it is not an integer in JSON terms
      // here.
      if (t.is_number_integer() && t.get<long long>() > 0 && t.get<long long>() <= std::numeric_limits<int>::max())
        a.tap = static_cast<int>(t.get<long long>());
      else if (t.is_string() && !t.get<std::string>().empty())
        a.tap = t.get<std::string>();
      else
        return fail(where + "\"tap\" must be a positive item id or an object name");
    }
    actions.push_back(std::move(a));
  }
  // Taps first, in time order; then the presses in their written order.
  auto presses =
      std::stable_partition(actions.begin(), actions.end(), [](const ScriptAction& a) { return !a.isPress(); });
  // `presses` marks the end of the taps, so only they are sorted. Equal times keep their written
  // order: taps at 5, 2, 5 become 2, the first 5, the second 5.
  std::stable_sort(actions.begin(), presses, [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return actions;
}

}  // namespace hotel::app
