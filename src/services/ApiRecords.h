#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// Bodies of the game server's API; the JSON keys are the field names.

struct LoginInfo {
  std::string appId, deviceId, version, os, lang, userType;
  HOTEL_FIELDS(appId, deviceId, version, os, lang, userType)
};

struct LoginResponse {
  std::string accessToken;
  HOTEL_FIELDS(accessToken)
};

struct GiftCodeRequest {
  std::string code;
  HOTEL_FIELDS(code)
};

// The reward bundle a gift code grants.
struct GiftPack {
  std::string id;
  std::int32_t gem = 0;
  std::int32_t coin = 0;
  std::int32_t unlimitedHeartTime = 0;
  std::vector<std::int32_t> items;    // boost kinds
  std::vector<std::int32_t> amounts;  // parallel to items
  HOTEL_FIELDS(id, gem, coin, unlimitedHeartTime, items, amounts)
};

struct GiftCodeData {
  GiftPack gift;
  std::int32_t giftType = 0;
  std::string message;
  HOTEL_FIELDS(gift, giftType, message)
};

struct GiftCodeResult {
  std::int32_t code = -1;  // 1: refused; absent reads as no answer
  GiftCodeData result;
  HOTEL_FIELDS(code, result)
};

struct TaskData {
  std::string name, value;
  HOTEL_FIELDS(name, value)
};

struct LanguageData {
  std::string lang;
  HOTEL_FIELDS(lang)
};

struct NumberLogData {
  std::string eventName, pName, pValue;
  std::int32_t amount = 0;
  HOTEL_FIELDS(eventName, pName, pValue, amount)
};

struct LogTrackLevelData {
  std::string name, value;
  std::int32_t num = 0;
  HOTEL_FIELDS(name, value, num)
};

struct AdsLogData {
  std::string eventName, ad_platform, ad_source, ad_unit_name, ad_format, currency;
  double value = 0;
  std::string rechargePoint, userType;
  HOTEL_FIELDS(eventName, ad_platform, ad_source, ad_unit_name, ad_format, currency, value, rechargePoint, userType)
};

struct AdViewedData {
  std::string adsName, rechargePoint, userType;
  HOTEL_FIELDS(adsName, rechargePoint, userType)
};

// What the ad mediation service tells about one impression.
struct ImpressionData {
  std::string adNetwork, adUnit, instanceName;
  double revenue = 0;
  bool hasRevenue = false;
};

// A gift the game can grant as it stands: amounts not negative and within the save's
// counters, boost kinds among the game's, one amount per kind. `why` names the fault.
bool ValidateGiftPack(const GiftPack& pack, std::string* why);

}  // namespace hotel
