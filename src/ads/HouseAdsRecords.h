#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// One creative of a house-ad campaign: "1" lobby icon, "4"/"5" interstitial picture
// (vertical/landscape), "6"/"7" rewarded video (vertical/landscape).
struct AdsElement {
  std::string type;
  std::string url;
  std::string name;
  std::string targetUrl, pknId, id;  // copied from the campaign when picked
  HOTEL_FIELDS(type, url, name, targetUrl, pknId, id)
};

struct AdsCampaign {
  std::string id;
  std::string pknId;
  std::string targetUrl;
  std::vector<AdsElement> arrImages;
  std::int64_t time = 0;
  HOTEL_FIELDS(id, pknId, targetUrl, arrImages, time)
};

struct AdsCampaignCollection {
  std::int32_t code = 0;
  std::vector<AdsCampaign> result;
  HOTEL_FIELDS(code, result)
};

struct AdsCampaignStatus {
  std::string appId;
  std::string deviceId;
  std::string campId;
  std::int32_t os = 2;
  std::int32_t act = 1;  // 1 shown, 2 clicked
  std::int32_t type = 0;
  HOTEL_FIELDS(appId, deviceId, campId, os, act, type)
};

// Names and addresses that come from the network, checked before they touch a file or
// a program.
namespace ad_paths {
// A plain file name inside the ads folder: letters, digits, '.', '_', '-', no leading
// dot, at most 128 characters. Anything else ("../x", "/etc/x", "a/b") is refused.
bool IsSafeName(const std::string& name);
// http:// or https:// with a host.
bool IsWebUrl(const std::string& url);
}  // namespace ad_paths

}  // namespace hotel
