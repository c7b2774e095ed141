/*
 * Serves the game's ad network from the operator's "ad_network" JSON and a folder of creative
 * files. A client gets an ad id and a creative URL from the fill route, downloads the file, then
 * posts what happened to the ad and receives the callbacks to play. No table links these calls:
 * the "r-" or "i-" at the front of the id carries the format from fill to event. The set-up is
 * read again for each fill and event, and whatever it leaves out falls back to a built-in default.
 */
#include "AdRoutes.h"

#include "RouteHelpers.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hotel::server {
namespace {
// A creative's file name: letters, digits, '.', '_', '-', not starting with a dot.
bool IsCreativeName(const std::string& s) { return !s.empty() && s[0] != '.' && IsName(s, 128); }

// Checks the form only: exactly eight hex digits in either case. The cast to unsigned char is
// needed because isxdigit is undefined for negative char values.
bool IsAppKey(const std::string& s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The operator's set-up; without one, both formats fill from the bundled creatives.
Json NetworkSetup(Storage& storage) {
  // Text that is not JSON parses to a discarded value instead of throwing. That, like a JSON list
  // or number, leaves `setup` an empty object, so callers can use find() without checking.
  auto config = storage.AllConfig();
  Json setup = Json::object();
  if (auto it = config.find("ad_network"); it != config.end()) {
    auto parsed = Json::parse(it->second, nullptr, false);
    if (parsed.is_object()) setup = parsed;
  }
  return setup;
}

// "rewarded": true | false | {"<placement>": bool, "default": bool}.
bool Fills(const Json& setup, const std::string& format, const std::string& placement) {
  // With {"rewarded": {"shop": false, "default": true}}, "shop" gets no ad and other placements
  // do. A placement whose value is not a boolean falls through to "default", and with no usable
  // default it fills. A format the set-up doesn't name fills too, but one set to a number, string
  // or null does not.
  auto it = setup.find(format);
  if (it == setup.end()) return true;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_object()) {
    if (auto p = it->find(placement); p != it->end() && p->is_boolean()) return p->get<bool>();
    if (auto d = it->find("default"); d != it->end() && d->is_boolean()) return d->get<bool>();
    return true;
  }
  return false;
}

// A value of the wrong type counts as absent, so a mistyped setting yields the fallback rather
// than an exception.
std::string TextOr(const Json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The match is case-sensitive and looks at the last extension only: "a.b.webm" is a video, "A.PNG"
// is plain bytes.
std::string MimeFor(const std::string& name) {
  const auto ext = std::filesystem::path(name).extension().string();
  if (ext == ".webm") return "video/webm";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

void RegisterAdRoutes(httplib::Server& s, Storage& storage, EventWriter& events, std::string creativesDir) {
  // Now() counts seconds, so ids start at the start time times 1000: a start at 1700000000 gives
  // 1700000000001 first. A restarted server therefore continues above its earlier ids unless it
  // handed out over 1000 a second on average. It is atomic because request threads share it, and
  // behind a shared_ptr because handlers must be copyable.
  auto counter = std::make_shared<std::atomic<std::int64_t>>(Now() * 1000);

  s.Get("/api/ads/init", [](const httplib::Request& req, httplib::Response& res) {
    if (!IsAppKey(req.get_param_value("appKey"))) return Refuse(res, 400, "unknown application key");
    Reply(res, 200, {{"code", 0}});
  });

  s.Get("/api/ads/fill", [&storage, counter, creativesDir](const httplib::Request& req, httplib::Response& res) {
    const std::string format = req.get_param_value("format");
    const std::string placement = req.get_param_value("placement");
    if (!IsAppKey(req.get_param_value("appKey"))) return Refuse(res, 400, "unknown application key");
    // Must precede the lookups below, which build set-up keys such as "rewardedCreative" from
    // `format`.
    if (format != "rewarded" && format != "interstitial") return Refuse(res, 400, "format is rewarded or interstitial");
    const Json setup = NetworkSetup(storage);
    const std::string creative = TextOr(setup, (format + "Creative").c_str(),
                                        format == "rewarded" ? "network_rewarded.webm" : "network_interstitial.png");
    // The error_code overload makes a file system error count as "no file" instead of throwing.
    // Having no ad is a normal answer, status 200 with "fill" false.
    std::error_code ec;
    if (!Fills(setup, format, placement) || !IsCreativeName(creative) ||
        !std::filesystem::is_regular_file(std::filesystem::path(creativesDir) / creative, ec))
      return Reply(res, 200, {{"fill", false}});
    Json answer = {{"fill", true},
                   {"adId", (format == "rewarded" ? "r-" : "i-") + std::to_string(++*counter)},
                   {"creative", creative},
                   {"url", "/api/ads/creative/" + creative},
                   {"adNetwork", TextOr(setup, "adNetwork", "hotel-server")},
                   {"adUnit", format == "rewarded" ? "rewarded_video" : "interstitial"},
                   {"instanceName", TextOr(setup, "instanceName", format)}};
    if (auto r = setup.find("revenue"); r != setup.end() && r->is_number()) answer["revenue"] = *r;
    Reply(res, 200, answer);
  });

  // The network's callbacks for one shown ad. "completed" pays "rewardEvents" times
  // (1 unless the operator asks for a network that repeats itself).
  s.Post("/api/ads/event", [&storage, &events](const httplib::Request& req, httplib::Response& res) {
    const auto body = ObjectBody(req, res);
    if (!body) return;
    const Json& j = *body;
    const std::string adId = TextOr(j, "adId", ""), event = TextOr(j, "event", "");
    // Three characters are the prefix plus at least one more. Once the prefix is checked, adId[0]
    // alone tells the format below.
    if (adId.size() < 3 || adId.size() > 40 || (adId.rfind("r-", 0) != 0 && adId.rfind("i-", 0) != 0))
      return Refuse(res, 400, "unknown ad");
    const Json setup = NetworkSetup(storage);
    Json out = Json::array();
    if (event == "shown") {
      Json imp = {{"type", "impression"},
                  {"adNetwork", TextOr(setup, "adNetwork", "hotel-server")},
                  {"adUnit", adId[0] == 'r' ? "rewarded_video" : "interstitial"},
                  {"instanceName", TextOr(setup, "instanceName", adId[0] == 'r' ? "rewarded" : "interstitial")}};
      if (auto r = setup.find("revenue"); r != setup.end() && r->is_number()) imp["revenue"] = *r;
      out.push_back(imp);
    } else if (event == "completed") {
      // The clamp runs on 64 bits before narrowing, so 4294967297 becomes 5 rather than wrapping
      // to 1. Zero gives a completed ad that pays nothing, and an interstitial's list stays empty
      // whatever the count.
      int times = 1;
      if (auto t = setup.find("rewardEvents"); t != setup.end() && t->is_number_integer())
        times = static_cast<int>(std::clamp<std::int64_t>(t->get<std::int64_t>(), 0, 5));
      if (adId[0] == 'r')
        for (int i = 0; i < times; ++i) out.push_back({{"type", "rewarded"}});
    } else if (event == "closed") {
      out.push_back({{"type", "closed"}});
    } else {
      return Refuse(res, 400, "event is shown, completed or closed");
    }
    // Reached only for the three known events. Player is 0 because this route takes no token. Add
    // waits for the report to be stored and throws if that fails, so the client gets its callbacks
    // only for a stored event.
    events.Add({"", 0, "ad_event", event, adId, 0, req.body, Now()});
    Reply(res, 200, {{"events", out}});
  });

  s.Get(R"(/api/ads/creative/([^/]+))", [creativesDir](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    const auto path = std::filesystem::path(creativesDir) / name;
    std::error_code ec;
    // The name test comes first, so the file system is not touched for a name it rejects.
    if (!IsCreativeName(name) || !std::filesystem::is_regular_file(path, ec))
      return Refuse(res, 404, "no such creative");
    // The whole file is held in memory for the answer, so large videos cost their size per
    // concurrent download.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    res.status = 200;
    res.set_content(bytes.str(), MimeFor(name));
  });
}

}  // namespace hotel::server
