// Load on hotel-server: user events and cloud-save writes, as fast as they go and at a
// fixed rate of 1,000 requests per second, on SQLite and on PostgreSQL. Reports
// requests per second and the 50th and 99th percentile latency (milliseconds).
// Latency at a fixed rate is measured from each request's planned start, so a server
// that falls behind is charged for the wait it causes.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/ServerProcess.h"
#include "support/TempDir.h"

namespace {
using hotel::test::ServerProcess;
using hotel::test::TempDir;
using hotel::test::TestDatabase;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Players at once: each keeps one connection, and the server one thread per connection.
constexpr int kClients = 64;
// Sending stops when a request's start would fall at or past this many seconds. Requests already
// in flight still finish and are counted.
constexpr double kSeconds = 4;

enum class Kind { Events, CloudSaves };

// One keep-alive client per simulated player.
struct Player {
  explicit Player(int port) : http("127.0.0.1", port) {
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
  }
  httplib::Client http;
  httplib::Headers headers;
  // The version that the next save sends. Send replaces it after each accepted write, so one
  // player's saves must go out one after another.
  std::int64_t version = 0;
  // The save as JSON text, built once by Join so that its serialization stays out of the measured
  // latency.
  std::string save;
};

// Logs in one device and keeps its access token in the headers that Send reuses. A cloud-save
// player also signs in to an account and prepares its save. Null means the login got no reply or a
// status other than 200.
std::unique_ptr<Player> Join(int port, int index, Kind kind) {
  auto p = std::make_unique<Player>(port);
  auto r =
      p->http.Post("/api/auth/login", Json{{"deviceId", "bench-" + std::to_string(index)}}.dump(), "application/json");
  if (!r || r->status != 200) return nullptr;
  p->headers = {{"Authorization", "Bearer " + Json::parse(r->body)["accessToken"].get<std::string>()}};
  if (kind == Kind::CloudSaves) {
    p->http.Post(
        "/api/account/signin", p->headers,
        Json{
            {"provider", "apple"}, {"subject", "bench-" + std::to_string(index)}, {"secret", "bench-secret-0123456789"}}
            .dump(),
        "application/json");
    Json levels = Json::array();
    // Sixty entries give the save some bulk. The integer division puts levels 1 to 19 in chapter
    // 1, 20 to 39 in chapter 2, 40 to 59 in chapter 3 and 60 in chapter 4.
    for (int l = 1; l <= 60; ++l) levels.push_back({{"chapterId", 1 + l / 20}, {"id", l}, {"level", l < 12 ? 1 : 0}});
    p->save = Json{{"coin", 1234}, {"gem", 56}, {"heart", 5}, {"levels", levels}}.dump();
  }
  return p;
}

bool Send(Player& p, Kind kind) {
  if (kind == Kind::Events) {
    auto r = p.http.Post("/api/user/event", p.headers, R"({"name":"1_3","value":"start","num":0})", "application/json");
    return r && r->status == 200;
  }
  // The save is already JSON, so it is spliced in unquoted and arrives as an object, not as a
  // string.
  auto r = p.http.Post("/api/cloud/save", p.headers,
                       R"({"version":)" + std::to_string(p.version) + R"(,"data":)" + p.save + "}", "application/json");
  if (!r || r->status != 200) return false;
  p.version = Json::parse(r->body)["version"].get<std::int64_t>();
  return true;
}

// rate 0: every client as fast as it can; else that many requests per second in all.
void Load(benchmark::State& state, bool postgres, Kind kind, double rate) {
  // All the registered runs share one process environment, so each run sets or clears the database
  // choice itself instead of inheriting it from the run before.
  if (postgres) {
    setenv("HOTEL_TEST_DATABASE", "postgres", 1);
    setenv("HOTEL_TEST_PG_DURABLE", "1", 1);
    std::string why;
    if (!TestDatabase::StartPostgres(&why)) {
      state.SkipWithError(("PostgreSQL cannot start: " + why).c_str());
      return;
    }
  } else {
    unsetenv("HOTEL_TEST_DATABASE");
  }
  TempDir dir;
  // 128 threads exceed the 64 kept-alive connections, so no client waits for another to give up
  // its thread.
  ServerProcess server(dir.path() / "server", {"--threads", "128", "--quiet"});
  if (!server.Start(0)) {
    state.SkipWithError("the server did not start");
    return;
  }
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < kClients; ++i) {
    players.push_back(Join(server.port(), i, kind));
    if (!players.back()) {
      state.SkipWithError("login failed");
      return;
    }
  }
  for (auto _ : state) {
    // Each thread appends only to its own list, so no lock is needed. The failure count is shared
    // and therefore atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<long> failures{0};
    // The 50 ms lead gives the threads time to be created before they begin together.
    const auto start = Clock::now() + std::chrono::milliseconds(50);
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSeconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t) {
      threads.emplace_back([&, t] {
        auto& p = *players[t];
        const auto gap = rate > 0 ? std::chrono::duration<double>(kClients / rate) : std::chrono::duration<double>(0);
        // Clients are spread evenly over one gap. At 1,000 per second the gap is 64 / 1000 = 64 ms
        // and client t starts t ms late, so together they send one request per millisecond.
        auto planned = start + std::chrono::duration_cast<Clock::duration>(gap * (t / double(kClients)));
        std::this_thread::sleep_until(start);
        while (true) {
          // A planned time already past returns at once, so a late client sends without pause
          // until it has caught up.
          if (rate > 0) std::this_thread::sleep_until(planned);
          const auto sent = rate > 0 ? planned : Clock::now();
          if (sent >= end) break;
          if (!Send(p, kind)) ++failures;
          latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          planned += std::chrono::duration_cast<Clock::duration>(gap);
        }
      });
    }
    for (auto& th : threads) th.join();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // This is the planned window, not the time until the last reply, and the request rate is
    // divided by it.
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    // Picks from the sorted list by rank: with 4,000 samples the median is index 2000. The clamp
    // keeps the index inside the list, and an empty list gives 0.
    auto pct = [&](double q) { return all.empty() ? 0 : all[std::min(all.size() - 1, std::size_t(q * all.size()))]; };
    state.counters["req_per_s"] = all.size() / seconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    // Failed requests also stay in the rate and the percentiles, so read those beside this count.
    state.counters["failures"] = static_cast<double>(failures);
  }
}

void Register() {
  for (bool pg : {false, true}) {
    for (Kind kind : {Kind::Events, Kind::CloudSaves}) {
      for (double rate : {0.0, 1000.0}) {
        const std::string name = std::string("ServerLoad/") + (pg ? "postgres" : "sqlite") + "/" +
                                 (kind == Kind::Events ? "user_events" : "cloud_saves") + "/" +
                                 (rate > 0 ? "at_1000_per_s" : "max");
        // The lambda copies its values because it runs after Register has returned. One iteration
        // is a whole load window, timed by SetIterationTime.
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Load(s, pg, kind, rate); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
      }
    }
  }
}
// Initializing this constant runs Register before main, so the benchmarks exist when the library
// looks for them.
const int registered = (Register(), 0);
}  // namespace
