/*
 * Delivers queued reports to the game server from the worker thread, one per SendNext call, and
 * keeps the session they are sent with. SendNext copies the front report, sends it without holding
 * the queue lock, then takes the lock again to remove it or leave it for another try; the time it
 * returns sets the pace. A 401 answer leads into ApiSession::LoginFromWorker, which renews the
 * token that the next send reads. Both classes guard their state with their own mutex, and no
 * request is made while one of these is held.
 */
#include "services/ReportQueue.h"

#include <algorithm>
#include <thread>

#include "platform/Crypto.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace hotel {
namespace {
std::string NewKey() { return Crypto::SecureRandomHex(16); }

// Server errors, 408 (request timeout) and 429 (too many requests) may pass with time; other
// refusals would meet the same report again.
bool Retryable(long status) { return status >= 500 || status == 408 || status == 429; }
}  // namespace

std::string ApiSession::Token() const {
  // Returns a copy made under the lock, so the caller can build a header while another thread
  // replaces the token.
  std::lock_guard lock(mutex_);
  return token_;
}
void ApiSession::SetToken(std::string token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}
bool ApiSession::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  // A token of spaces only counts as no login, just like an empty one.
  return std::any_of(token_.begin(), token_.end(), [](char c) { return c != ' '; });
}
LoginInfo ApiSession::Login() const {
  std::lock_guard lock(mutex_);
  return login_;
}
void ApiSession::SetLogin(LoginInfo info) {
  std::lock_guard lock(mutex_);
  login_ = std::move(info);
}
void ApiSession::SetLanguage(const std::string& lang) {
  std::lock_guard lock(mutex_);
  // Changes this one field under the lock; reading the record, editing it and setting it back
  // could lose a SetLogin made in between.
  login_.lang = lang;
}
bool ApiSession::TakeLoginTry() {
  std::lock_guard lock(mutex_);
  if (retryCount_ <= 0) return false;
  --retryCount_;
  return true;
}
void ApiSession::GiveBackLoginTry() {
  std::lock_guard lock(mutex_);
  // Capped, so a try given back after a reset cannot raise the count above kLoginTries.
  retryCount_ = std::min(retryCount_ + 1, kLoginTries);
}
void ApiSession::ResetLoginTries() {
  std::lock_guard lock(mutex_);
  retryCount_ = kLoginTries;
}
int ApiSession::LoginTriesLeft() const {
  std::lock_guard lock(mutex_);
  return retryCount_;
}

bool ApiSession::LoginFromWorker(const std::atomic<bool>& cancel) {
  // A separate mutex covers the whole exchange, so token readers are not held up by the network. A
  // second caller gets false at once and spends no try.
  std::unique_lock building(loginMutex_, std::try_to_lock);
  if (!building.owns_lock()) return false;
  while (!cancel && TakeLoginTry()) {
    const std::string base = baseUrl ? baseUrl() : std::string();
    if (base.empty()) {
      // Offline, no login was attempted, so the try taken by the loop condition is returned.
      GiveBackLoginTry();
      return false;
    }
    HttpRequest request;
    request.url = base + "/api/auth/login";
    request.headers = {{"Authorization", "Bearer " + Token()}, {"Content-Type", "application/json; charset=utf-8"}};
    request.body = ToJson(Login());
    const HttpResponse response = HttpClient::Perform(request, &cancel);
    if (response.status == 0) {
      // The server is away; that is no refusal, and the next report tries again.
      GiveBackLoginTry();
      return false;
    }
    LoginResponse answer;
    // Success needs a parsable body with a token in it; a 2xx status alone is not enough.
    if (response.Succeeded() && FromJson(response.body, answer) && !answer.accessToken.empty()) {
      std::lock_guard lock(mutex_);
      // Token and counter change under one lock, so no reader sees the new token with the old
      // count.
      token_ = answer.accessToken;
      retryCount_ = kLoginTries;
      return true;
    }
    // The old token is dropped for a refusal and for an unusable answer alike, so IsLoggedIn turns
    // false.
    SetToken("");
    if (!response.Succeeded()) {
      Log::Warning("Velmora: login refused (" + std::to_string(response.status) + ")");
      return false;
    }
    // Only a 2xx answer without a usable token gets here and is retried after about a second,
    // slept in tenths so that a cancel is noticed quickly. The tries bound the loop.
    for (int i = 0; i < 10 && !cancel; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

ReportQueue::ReportQueue(std::shared_ptr<ApiSession> session, std::function<void(std::function<void()>)> toMainThread)
    : session_(std::move(session)), toMainThread_(std::move(toMainThread)) {}

void ReportQueue::Add(RequestInfo request) {
  std::lock_guard lock(mutex_);
  // With 500 reports waiting, the next one pushes out the front, which may be the very report
  // SendNext is sending.
  if (entries_.size() >= kMaxReports) {
    Log::Warning("Velmora: report queue full; dropped the oldest report to " + entries_.front().request.apiUrl);
    entries_.pop_front();
  }
  // The key is made once, on queueing, and stays with the entry, so each re-send carries the same
  // X-Request-Id.
  entries_.push_back({std::move(request), NewKey(), 0});
}

std::size_t ReportQueue::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void ReportQueue::SetPacing(Pacing pacing) {
  std::lock_guard lock(mutex_);
  pacing_ = pacing;
}

void ReportQueue::SetOpen(bool open) {
  std::lock_guard lock(mutex_);
  open_ = open;
}

ReportQueue::Clock::duration ReportQueue::Pause(int failures) const {
  auto pause = pacing_.firstPause;
  // Doubles once per failure after the first: with the default pacing 3, 6, 12, 24, 48 and then 60
  // seconds, as 96 is cut to the longest pause. Stopping at the limit also keeps a long outage
  // from overflowing the value.
  for (int i = 1; i < failures && pause < pacing_.longestPause; ++i) pause *= 2;
  return std::min(pause, pacing_.longestPause);
}

ReportQueue::Clock::time_point ReportQueue::SendNext(const std::atomic<bool>& cancel) {
  Entry entry;
  Pacing pacing;
  {
    std::lock_guard lock(mutex_);
    pacing = pacing_;
    if (!open_ || closed_ || entries_.empty()) return Clock::now() + std::chrono::seconds(1);
    // A copy, and the entry stays in the queue: the lock is free during the transfer, so Add does
    // not wait for the network, and an interrupted report is not lost.
    entry = entries_.front();
  }
  const std::string base = !entry.request.baseUrl.empty() ? entry.request.baseUrl
                           : session_->baseUrl            ? session_->baseUrl()
                                                          : std::string();
  if (base.empty()) return Clock::now() + std::chrono::seconds(5);  // offline build: kept, bounded

  HttpRequest request;
  request.url = base + entry.request.apiUrl;
  request.headers = {{"Authorization", "Bearer " + session_->Token()},
                     {"Content-Type", "application/json; charset=utf-8"},
                     {"X-Request-Id", entry.key}};
  request.body = entry.request.jsonString;
  const HttpResponse response = HttpClient::Perform(request, &cancel);
  // After a cancel the result says nothing about the report, so it stays in front with its
  // attempts unchanged.
  if (cancel) return Clock::now();

  enum class Next { Done, Again, Drop } next = Next::Again;
  Clock::duration wait = pacing.gap;
  std::string why;
  if (response.Succeeded()) {
    next = Next::Done;
  } else if (response.status == 0) {
    // Unreachable: kept, whatever how long; the pause grows.
    std::lock_guard lock(mutex_);
    // Logged for the first failure of an outage only. These failures do not count as attempts, so
    // an outage alone never uses up kMaxAttempts.
    if (unreachable_++ == 0) Log::Info("Velmora: game server unreachable (" + response.error + "); reports are kept");
    wait = Pause(unreachable_);
  } else if (response.status == 401) {
    ++entry.attempts;
    // A failed login drops the report only when no tries are left; a missing server or another
    // login under way leaves it queued. After a successful login it is sent again with the new
    // token, following the first pause.
    if (!session_->LoginFromWorker(cancel) && session_->LoginTriesLeft() <= 0) {
      next = Next::Drop;
      why = "refused (401) and the login tries are used up";
    } else {
      wait = Pause(1);
    }
  } else if (Retryable(response.status)) {
    ++entry.attempts;
    wait = Pause(entry.attempts);
  } else {
    next = Next::Drop;
    why = "refused (" + std::to_string(response.status) + ")";
  }
  // Refused logins and server errors share this count. Five 503 answers wait 3, 6, 12, 24 and 48
  // seconds by default; the sixth drops the report.
  if (next == Next::Again && entry.attempts >= kMaxAttempts) {
    next = Next::Drop;
    why = "still refused (" + std::to_string(response.status) + ") after " + std::to_string(entry.attempts) + " tries";
  }

  std::lock_guard lock(mutex_);
  // Any HTTP status, even a refusal, proves the server reachable and restarts the growing pauses.
  // The number logged still includes the report just answered.
  if (response.status != 0 && unreachable_ > 0) {
    unreachable_ = 0;
    Log::Info("Velmora: game server reachable again; " + std::to_string(entries_.size()) + " reports to send");
  }
  // The front is still this report: only this thread removes entries, and Add drops
  // the oldest only when full, which the key check below catches.
  const bool stillFront = !entries_.empty() && entries_.front().key == entry.key;
  if (next == Next::Again) {
    // The attempts were counted on the local copy and have to be written back, or the limit would
    // never be reached.
    if (stillFront) entries_.front().attempts = entry.attempts;
    return Clock::now() + wait;
  }
  if (stillFront) entries_.pop_front();
  if (next == Next::Drop) Log::Warning("Velmora: report to " + entry.request.apiUrl + " dropped: " + why);
  if (next == Next::Done && entry.request.callback && toMainThread_) {
    // Runs with mutex_ held, so toMainThread_ must only queue the function: a callback run right
    // here that adds a report would deadlock. Dropped reports get no callback.
    toMainThread_([cb = entry.request.callback, body = response.body] { cb(body); });
  }
  return Clock::now() + pacing.gap;
}

}  // namespace hotel
